// uDnp: the reading box. While a name is typed into the box laid over the name cell, the
// reading of each composition is collected word by word into the reading cell; leaving the box
// writes the name and the reading into their cells. On Linux a composition's reading is its
// text as the input method shows it before converting (platform/win/InputMethod.h); an input
// method that converts at once gives no reading, and the reading cell then stays as it was.
#include "slip/uDnp.h"

#include "slip/ComposingLineEdit.h"
#include "slip/StepRunner.h"

#include "data/zClt.h"

#include "platform/slipgrid/CellEditor.h"
#include "platform/slipgrid/SlipGrid.h"
#include "platform/win/VirtualKeys.h"

#include "core/Busy.h"
#include "core/Convert.h"
#include "core/Sys.h"

#include <QCoreApplication>

namespace slip {

namespace {

using namespace platform::win::keys;

enum class ReleaseStep { ClearThenRead, Merge, Nothing, Read };

ReleaseStep releaseStepOf(int key)
{
    switch (key) {
    case kBackspace:
        return ReleaseStep::ClearThenRead;
    case 13: case 28: case 29: case 32: case 229:
        return ReleaseStep::Merge;
    case 19: case 33: case 34: case 35: case 36: case 37: case 38: case 40: case 44: case 45: case 46: case 145:
        return ReleaseStep::Nothing;
    default:
        return key >= 112 && key <= 123 ? ReleaseStep::Nothing : ReleaseStep::Read;
    }
}

}  // namespace

void uDnp::SetFrKnCel(const QString &sKn, const QString &sYm)
{
    m_nameCell = sKn;
    m_readingCell = sYm;
    if (m_nameCell.isEmpty() || txName)
        return;
    txName = new ComposingLineEdit(this);
    txName->setObjectName(QStringLiteral("txName"));
    txName->setTabIsKey(true);
    txName->setFrame(false);
    QPalette look = txName->palette();
    look.setColor(QPalette::Base, QColor(0xFA, 0xFF, 0xED));  // 0x00EDFFFA
    txName->setPalette(look);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9.75);
    txName->setFont(font);
    txName->hide();
    connect(txName, &ComposingLineEdit::keyPressed, this, &uDnp::onReadingKeyDown);
    connect(txName, &ComposingLineEdit::keyReleased, this, &uDnp::onReadingKeyUp);
    connect(txName, &ComposingLineEdit::composed, this, &uDnp::onReadingComposed);
    connect(txName, &ComposingLineEdit::focusLost, this, [this] {
        if (readingBoxShown())
            commitReading();
    });
}

bool uDnp::readingBoxShown() const
{
    return txName && txName->isVisible();
}

void uDnp::openReadingBox()
{
    if (!txName)
        return;
    int left = 0, top = 0, width = 0, height = 0;
    if (!m_grid->CellRect(0, m_nameCell, m_grid->ActiveRow(), left, top, width, height))
        throw StepFailure(QStringLiteral("no place for ") + m_nameCell);
    m_reading.collected = core::CStr(logic().vVal(m_readingCell, 0));
    m_reading.composition.clear();
    m_readingAtShow = m_reading.collected;
    // The box takes the name as the name cell would: a key or a paste its entry rule refuses is
    // refused whole, and said.
    if (!txName->validator()) {
        if (const platform::slipgrid::SlipCell *cell = m_grid->Cells().Item(m_nameCell))
            new platform::slipgrid::CellEntryValidator(*cell, *txName);
    }
    txName->setText(core::CStr(logic().vVal(m_nameCell, 0)));
    txName->setGeometry(m_grid->x() + left, m_grid->y() + top, width, height);
    txName->show();
    txName->raise();
    txName->setFocus();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    zClt::instance().A_IME(1);
}

void uDnp::hideReadingBox()
{
    if (txName)
        txName->hide();
}

void uDnp::onReadingKeyDown(int keyCode, bool &consumed)
{
    StepRunner step(m_reporter, QStringLiteral("txName_KeyDown"));
    const int key = keyCode == kTab ? kEnter : keyCode;
    if (key != kEnter && (key < kLeft || key > kDown))
        return;
    consumed = true;
    step([&] { commitReading(); });
    if (key == kEnter) {
        bool force = false;
        bool handled = false;
        step([&] { handled = sj参照(force); });
        if (!handled)
            step([&] { logic().CurMovEnt(true, m_nameCell); });
        return;
    }
    step([&] {
        bool moved = false;
        QString from = m_nameCell;
        logic().CurMov(std::int16_t(key), moved, from);
    });
}

void uDnp::onReadingKeyUp(int keyCode)
{
    if (!readingBoxShown())
        return;
    StepRunner step(m_reporter, QStringLiteral("txName_KeyUp"));
    switch (releaseStepOf(keyCode)) {
    case ReleaseStep::ClearThenRead:
        m_reading.composition.clear();
        [[fallthrough]];
    case ReleaseStep::Read:
        m_reading.composition = zClt::instance().TsGtFuri(0);
        return;
    case ReleaseStep::Merge:
        step([&] { mergeAndWriteReading(); });
        return;
    case ReleaseStep::Nothing:
        return;
    }
}

// The desktop's input method takes the keys of a composition itself; its steps stand in for
// the key releases: a composition shown is a key typed, a committed one the confirming key.
void uDnp::onReadingComposed(const QString &preedit, const QString &commit)
{
    if (!readingBoxShown())
        return;
    StepRunner step(m_reporter, QStringLiteral("txName_KeyUp"));
    if (!preedit.isEmpty())
        m_reading.composition = zClt::instance().TsGtFuri(0);
    else if (!commit.isEmpty())
        step([&] { mergeAndWriteReading(); });
}

// The reading cell follows the collected reading; the busy state keeps the header's change
// handling from taking the write for the user's.
void uDnp::mergeAndWriteReading()
{
    mergeReading(txName->text(), m_reading);
    const Sys::BusyScope busy;
    logic().enterVVal(m_readingCell, 0, core::Variant(m_reading.collected));
}

// Writes the name and the reading when either changed while the box was open; passing through
// the name cell marks nothing and takes no lock.
void uDnp::commitReading()
{
    if (m_committingReading || !txName)
        return;
    m_committingReading = true;
    StepRunner step(m_reporter, QStringLiteral("txName_LostFocus"));
    {
        const Sys::BusyScope busy;
        const QString name = txName->text();
        if (name.isEmpty())
            m_reading.collected.clear();
        const bool changed =
            name != core::CStr(logic().vVal(m_nameCell, 0)) || m_reading.collected != m_readingAtShow;
        if (changed) {
            step([&] { EdtMd(QStringLiteral("修正")); });
            step([&] { logic().enterVVal(m_nameCell, 0, core::Variant(name)); });
            step([&] { logic().enterVVal(m_readingCell, 0, core::Variant(m_reading.collected)); });
        }
        // The grid takes the keys the box had: hidden with the focus, the box would pass it on
        // to whichever widget comes next, while the grid's frame moves on to the next cell.
        if (txName->hasFocus())
            m_grid->setFocus();
        txName->hide();
        m_reading.collected.clear();
        m_reading.composition.clear();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_committingReading = false;
}

}  // namespace slip
