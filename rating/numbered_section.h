#pragma once
// A list kept in a section of the settings file of its own, one key an
// item, numbered from 1: programs that do not know the section leave it
// alone, and a user can read and edit it by hand.

#include <vector>

#include "platform/profile_store.h"
#include "text/text.h"

// Keys 1, 2, ... up to the first that is missing or blank.
std::vector<Text> readNumberedSection(const ProfileStore& store, const Text& section);
// Keys 1..N; keys after N that an earlier, longer list left are blanked.
FileResult<> writeNumberedSection(const ProfileStore& store, const Text& section, const std::vector<Text>& items);
