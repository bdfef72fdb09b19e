// Numbers of the program's resources, commands and controls: the ids that the layouts, the
// message table and the platform share.
#pragma once

#include "platform/window_types.h"

constexpr UINT IDD_ABOUTBOX = 100;
constexpr UINT IDS_ABOUTBOX = 101;
constexpr UINT IDD_AUTOMATON_DIALOG = 102;
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDM_ABOUTBOX = 0x0010;
constexpr UINT IDM_SAVE_IMAGE = 0x0030;
constexpr UINT IDM_GOTO = 0x0040;
constexpr UINT IDM_PASTE_PICTURE = 0x0050;
constexpr UINT IDM_COPY_PICTURE = 0x0060;
constexpr UINT IDM_FIT_PICTURES = 0x0070;
// The standard Save command, which Ctrl+S sends.
constexpr UINT ID_FILE_SAVE = 0xE103;
// Posted by the first Reset to load the picture named at start-up; no control sends it.
constexpr UINT ID_LOAD_START_PICTURE = 0x8010;
constexpr UINT IDD_GOTO = 105;

constexpr int IDC_LOAD_IMAGE = 1000;
constexpr int IDC_PICTURE = 1001;
constexpr int IDC_PEN_R = 1002;
constexpr int IDC_PEN_G = 1003;
constexpr int IDC_PEN_B = 1004;
constexpr int IDC_COLOR = 1005;
constexpr int IDC_STEP = 1006;
constexpr int IDC_RESET = 1007;
constexpr int IDC_GENERATION = 1008;
constexpr int IDC_PROGRESS_FRAME = 1010;
constexpr int IDC_AUTO = 1012;
constexpr int IDC_FILL = 1013;
constexpr int IDC_COORD = 1016;
constexpr int IDC_ZOOM_IN = 1018;
constexpr int IDC_ZOOM_OUT = 1019;
constexpr int IDC_ZOOM = 1020;
constexpr int IDC_GOTO_TARGET = 1021;
constexpr int IDC_PROGRESS = 200;
