// The control and menu identifiers shared by the launcher's windows and its
// resource script (windres reads only the preprocessor, so these are macros);
// the icons' are in icons/icon_ids.h.
#pragma once

// Main window
#define IDC_ENTRY_LIST 101
#define IDC_INSTALL 1
#define IDC_INFO 201
#define IDC_CLOSE 2
#define IDC_ABOUT 202

// Info dialog
#define IDC_INFO_NAME 101
#define IDC_INFO_DESCRIPTION 102
#define IDC_INFO_LOCATION 103
#define IDC_INFO_INSTALLER 104
#define IDC_INFO_TEXT 201

// Installation notes dialog
#define IDC_NOTES_TEXT 101

#define IDM_ABOUT 900
