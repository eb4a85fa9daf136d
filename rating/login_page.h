#pragma once
// Whether a page the marketplace answered with is its login page: a
// request made with a session that ran out gets the login page instead of
// its answer, in place or by a redirect.

#include "text/text.h"

// `title` is the page's title, `address` where the page came from after any
// redirect. A login page's title says "登录", or its address's path names a
// login.
bool isLoginPage(const Text& title, const Text& address);
