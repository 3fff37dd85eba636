// Ids of the program's resources and of the controls in its dialogs.
#pragma once

// Dialog templates
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_CONVERTER_DIALOG = 102;
constexpr int IDD_INPUT_HINT = 144;

// Strings, pictures and menus
constexpr int IDS_ABOUTBOX = 101;
constexpr int IDR_MAINFRAME = 103;      // application icon
constexpr int IDB_BACKGROUND = 133;     // 14 x 58 background tile
constexpr int IDC_BUTTON_CURSOR = 140;  // pointer over the icon buttons, hot spot (5, 0)
constexpr int IDI_CONVERT = 141;
constexpr int IDI_STOP = 143;
constexpr int IDR_PREVIEW_MENU = 145;
constexpr int IDI_OPEN = 146;

// System-menu command
constexpr unsigned IDM_ABOUTBOX = 0x0010;

// Main dialog controls
constexpr int IDC_PLAY = 1001;
constexpr int IDC_OPEN = 1002;
constexpr int IDC_STOP = 1003;
constexpr int IDC_CONVERT = 1004;
constexpr int IDC_OUTPUT_EDIT = 1008;
constexpr int IDC_DEVICE_LIST = 1009;
constexpr int IDC_LINE_LIST = 1011;
constexpr int IDC_STATUS = 1035;
constexpr int IDC_VOLUME = 1038;
constexpr int IDC_BROWSE = 1039;
constexpr int IDC_DEVICE_LABEL = 1040;
constexpr int IDC_HOMEPAGE = 1046;
constexpr int IDC_ABOUT = 1047;
constexpr int IDC_HELP_BUTTON = 1048;
constexpr int IDC_SPARE_LABEL = 1051;
constexpr int IDC_VOLUME_LABEL = 1052;
constexpr int IDC_MAX_LABEL = 1053;
constexpr int IDC_OUTPUT_LABEL = 1054;
constexpr int IDC_CLOSE_CLIP = 1056;

// About dialog controls
constexpr int IDC_LINK_HOME = 1049;
constexpr int IDC_LINK_CONTACT = 1050;

// Input-hint dialog controls
constexpr int IDC_DONT_SHOW_AGAIN = 1055;

// Preview window menu commands
constexpr unsigned ID_PREVIEW_PLAY = 32771;
constexpr unsigned ID_PREVIEW_PAUSE = 32772;
constexpr unsigned ID_PREVIEW_STOP = 32773;
constexpr unsigned ID_PREVIEW_CLOSE = 32774;
