// The person ledger shown in a main area on a benchmark's own database, as a user opens it.
// Benchmarks that include this define ZELTA_TEMPLATES (the program's template files).
#pragma once

#include "roster/uDn12.h"

#include "windows/ledger/Dn12.h"

#include "core/Sys.h"

#include "tests/benchmarks/BenchFixture.h"
#include "tests/benchmarks/SchemaDatabases.h"
#include "tests/benchmarks/ShownWindow.h"

#include <QWidget>

#include <memory>

namespace bench {

struct LedgerWindow : BenchFixture {
    std::unique_ptr<QWidget> mainArea;
    windows::Dn12 *window = nullptr;

    LedgerWindow(const char *name, void (*fill)(platform::db::Database &)) : BenchFixture(name)
    {
        Sys::bPfx = true;
        Sys::syClNm(true);
        createMain(mainPath(), fill);
        createLocal(localPath());
        open(mainPath());
        Sys::sApFld = QStringLiteral(ZELTA_TEMPLATES);
        Sys::sActJob = QStringLiteral("個人台帳");
        Sys::sTrmNm = QStringLiteral("PC");
        windows::Dn12ControllerFactory::install(
            [](windows::Dn12 &shown) { return std::make_unique<roster::uDn12>(shown); });
        window = showInMainArea<windows::Dn12>(mainArea);
    }
};

}  // namespace bench
