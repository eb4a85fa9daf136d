#pragma once
// Whether a page the marketplace answered with is its login page: a
// request made with a session that ran out gets the login page instead of
// its answer, in place or by a redirect.

#include "text/text.h"

#include "platform/controls.h"

// `title` is the page's title, `address` where the page came from after any
// redirect, `forms` what its forms hold. A login page's title says "登录"
// (as characters: the bytes of two characters side by side may spell it),
// or its address's path names a login, or it asks for a password, or a form
// of it posts to an address whose path names a login.
bool isLoginPage(const Text& title, const Text& address, const PageForms& forms);
