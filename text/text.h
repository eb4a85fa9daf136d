#pragma once
// The system's text types. A Text is a byte string in GBK (code page 936);
// positions and lengths count bytes and are 1-based wherever the system counts.
// Unicode never appears here: conversion happens only at the platform boundary.

#include <string>
#include <vector>

using Text = std::string;
using TextArray = std::vector<Text>;
