// The program-wide values of the module Sys: who and where the program is, the database mode,
// the names of the system columns, the current window and job, the busy state, the screen's
// work area and the start-up options. They belong to the one user-interface thread; each is
// declared here once with its first value and written only by its owner (named beside it).
#pragma once

#include "core/Variant.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>

namespace Sys {

// Run state
inline bool bRun = false;   // start-up has begun; handlers do nothing while false (start-up)
inline bool bBusy = false;  // a long operation or dialog is under way (busy-state service)
inline std::array<std::int16_t, 2> iEvtSv{};  // saved busy values, slots 0 and 1 (syEvent)

// Identity, folders and terminal (folders end with "/")
inline QString sExeNm;   // program file name less its extension and a trailing "_dv" (start-up)
inline QString sAppTtl;  // program title, " (Lesson)" appended in lesson mode (start hook)
inline QString sUsrFld;  // the user data folder (data-folder service)
inline QString sApFld;   // the program's template folder "apData/" (data-folder service)
inline QString sWrkFld;  // the work folder sUsrFld + "Wrk/" (data-folder service)
inline QPointer<QObject> hWndOwn;  // owner window of the folder picker (data-folder service)
inline QString sTrmNm;   // this terminal's name (local-database open, cut by start-up)
inline QString sUsrLvl;  // the user level (start hook)

// Database
inline std::int16_t iDbKnd = 0;  // 0 lesson mode, 2 Access-type file, 3 server dialect
inline bool bRefTb = false;      // the metadata lists reference tables (local-database open)
inline bool bPfx = false;        // column names carry type prefixes (syClNm)
inline QString sCol排他;         // record-lock column (syClNm)
inline QString sCol更新;         // last-update column (syClNm)
inline QString sCol並順;         // sort-order column (syClNm)

// Current window
inline QPointer<QObject> oActFrm;  // the start window or the current business window
inline QString sActJob;            // the current job name, "" when none

// Screen and main window, in twips
inline std::int32_t nScrL = 0, nScrT = 0, nScrW = 0, nScrH = 0;  // work area (start-up)
inline float gPnlWd = 0;  // job panel width; 1350 when none was saved (start-up, panel drag)
inline bool bJbPnl = false;  // the job panel is shown (start-up, panel toggle)

// Start-up options
inline bool b記号統一 = false;  // normalise symbols and spaces typed into cells (start-up)
inline bool bWav警告 = false;   // the sound files exist and may be played (sjWav)
inline bool bWav情報 = false;
inline bool bWav問合 = false;
inline std::int16_t iClpOpt = 0;  // clipboard option handed to the grid before a paste (15)

// Shared texts
inline QString sFdRel;  // column pairs sharing one spanned grid header (start hook)
inline const core::Variant vEmpty;  // always Empty: copied wherever a value is reset

// Document-editor presets, read and written only by the document editor
struct TextFormatPreset {
    QString fontName;
    float fontSize = 0;
    std::int32_t foreColor = 0;
    std::int32_t backColor = 0;
    std::array<std::int16_t, 10> values{};
};
inline std::array<TextFormatPreset, 8> uTxFmt{};
inline float gLnSp = 0;  // line spacing
inline bool bUsrDtp = false;
inline bool bEntShift = false;

// Names the system columns after the installation's naming mode (called by the local-database
// open): prefixed "sa排他", "dy更新", "gs並順" or plain "排他", "更新", "並順".
void syClNm(bool prefixed);

}  // namespace Sys
