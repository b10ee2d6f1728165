#pragma once

// Where result text is shown: a look-up drawer (the browser's or the main window's side
// drawer) takes the drawer's text size, "search:drawerTextSize"; an article its own.
enum class TextPlace { Article, Drawer };
