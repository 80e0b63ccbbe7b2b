// Identifiers shared by the launcher's code and its resource script (windres
// reads only the preprocessor, so these are macros).
#pragma once

#define IDI_LAUNCHER 100
#define IDI_COMPACT_DISC 101
#define IDI_LAUNCHER_DISC 102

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
