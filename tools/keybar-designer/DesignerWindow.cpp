/*
 * Edits one bar design at a time: a live control sits in the top strip, its properties are listed
 * below, and the control itself reads and writes the design as a stream. A new or opened design is
 * first completed in a fresh control, and only then does showControl swap it for the current one.
 * m_path and m_modified describe the shown design, and maybeSave is asked before a menu command or
 * closing discards it. Failures come up as an error text, which the menu handlers show through
 * fail.
 */
#include "DesignerWindow.h"

#include "DesignSite.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/Font.h"
#include "platform/com/IPersist.h"
#include "platform/com/IPropertyBrowsing.h"
#include "platform/com/MemoryStream.h"
#include "platform/com/PropertyFrame.h"
#include "platform/com/SystemError.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace com;
using namespace keybar;
using namespace Qt::StringLiterals;

namespace {

constexpr int barHeight = 44;
// 16 MiB, or 16,777,216 bytes. openFile compares the file's size with this before reading, so a
// larger file is never loaded into memory.
constexpr qint64 maxDesignBytes = 16 * 1024 * 1024;
// How a container names the control it holds.
const QString controlName = u"Fkey1"_s;
const QString fileFilter = u"ﾌｧﾝｸｼｮﾝｷｰ ﾊﾞｰ (*.fkb);;すべてのﾌｧｲﾙ (*)"_s;

ComPtr<IFontDisp> designFont()
{
    QFont font(u"ＭＳ Ｐゴシック"_s);
    font.setPointSize(9);
    return ComPtr<IFontDisp>(make<Font>(font).get());
}

// The pages listed here get readable file names. Any other page falls back to the text of its
// identifier, so its picture still has a name.
QString pictureName(const Guid &page)
{
    const std::pair<Guid, const char16_t *> names[] = {
        {CLSID_GenPg, u"general"}, {CLSID_StylePg, u"styleset"}, {CLSID_KeyPg, u"keyset"},
        {CLSID_StockPicturePage, u"picture"}, {CLSID_StockColorPage, u"color"},
    };
    for (const auto &[id, name] : names)
        if (id == page)
            return QString::fromUtf16(name);
    return page.toString();
}

}  // namespace

DesignerWindow::DesignerWindow(QWidget *parent)
    : QMainWindow(parent), m_site(make<DesignSite>(designFont())), m_barHost(new QWidget), m_properties(new PropertyList(this))
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_barHost->setFixedHeight(barHeight);
    // The strip's resize events go to eventFilter, which passes the new rectangle on to the
    // control.
    m_barHost->installEventFilter(this);
    layout->addWidget(m_barHost);
    layout->addWidget(m_properties, 1);
    setCentralWidget(central);

    QMenu *file = menuBar()->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    // When maybeSave returns false nothing more is shown: either the user called it off, or
    // saveChosenFile has already reported the failure.
    file->addAction(u"新規作成(&N)"_s, QKeySequence::New, this, [this] {
        QString error;
        if (maybeSave() && !newDesign(&error))
            fail(error);
    });
    file->addAction(u"開く(&O)..."_s, QKeySequence::Open, this, &DesignerWindow::openChosenFile);
    file->addAction(u"上書き保存(&S)"_s, QKeySequence::Save, this, [this] { saveChosenFile(false); });
    file->addAction(u"名前を付けて保存(&A)..."_s, this, [this] { saveChosenFile(true); });
    file->addSeparator();
    file->addAction(u"終了(&X)"_s, this, &QWidget::close);
    QMenu *edit = menuBar()->addMenu(u"編集(&E)"_s);
    edit->addAction(u"ﾌﾟﾛﾊﾟﾃｨ(&R)..."_s, this, [this] { editProperties(); });
    QMenu *help = menuBar()->addMenu(u"ﾍﾙﾌﾟ(&H)"_s);
    help->addAction(u"ﾊﾞｰｼﾞｮﾝ情報(&A)..."_s, this, [this] {
        if (m_control)
            m_control->AboutBox();
    });

    connect(m_properties, &PropertyList::changed, this, [this] {
        m_modified = true;
        updateTitle();
    });
    connect(m_properties, &PropertyList::editRequested, this, [this](DispId id) { editProperties(id); });
    resize(760, 560);
}

DesignerWindow::~DesignerWindow()
{
    // Takes the control out of m_barHost while that widget still exists; the child widgets are
    // destroyed only later, by the base class.
    showControl(nullptr);
}

// Returns a control that has its site but is not shown yet, so openFile can load into it and drop
// it on failure without touching the current one.
ComPtr<IFkey> DesignerWindow::createControl(QString *error) const
{
    HRESULT hr = S_OK;
    ComPtr<IFkey> control = ClassRegistry::create<IFkey>(QString::fromUtf16(ProgID_FunctionKey), &hr);
    const ComPtr<IOleObject> object = queryInterface<IOleObject>(control.get());
    if (!object) {
        *error = u"ﾌｧﾝｸｼｮﾝｷｰ ｺﾝﾄﾛｰﾙを作成できません (%1)"_s.arg(resultCodeText(hr));
        return nullptr;
    }
    // The site comes first, so that the control knows it is being designed.
    object->SetClientSite(static_cast<IDispatch *>(m_site.get()));
    return control;
}

// Replaces the shown control; null only removes it. The old control is deactivated and detached
// while m_control still holds it, because the assignment drops that reference.
void DesignerWindow::showControl(ComPtr<IFkey> control)
{
    if (m_control) {
        if (const ComPtr<IOleInPlaceObject> inPlace = queryInterface<IOleInPlaceObject>(m_control.get()))
            inPlace->InPlaceDeactivate();
        // One site serves all the controls this window makes and outlives each swap, so the old
        // control has to be told to let go of it.
        if (const ComPtr<IOleObject> object = queryInterface<IOleObject>(m_control.get()))
            object->SetClientSite(nullptr);
    }
    m_control = std::move(control);
    if (m_control)
        if (const ComPtr<IOleInPlaceObject> inPlace = queryInterface<IOleInPlaceObject>(m_control.get()))
            inPlace->InPlaceActivate(m_barHost, m_barHost->rect());
    m_properties->showControl(m_control.get());
}

bool DesignerWindow::newDesign(QString *error)
{
    ComPtr<IFkey> control = createControl(error);
    if (!control)
        return false;
    showControl(std::move(control));
    // With no path the title shows 無題, and the next save asks for a file name.
    m_path.clear();
    m_modified = false;
    updateTitle();
    return true;
}

// A design that cannot be read leaves the bar shown as it was.
bool DesignerWindow::openFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = u"%1 を開けません: %2"_s.arg(path, file.errorString());
        return false;
    }
    if (file.size() > maxDesignBytes) {
        *error = u"%1 はﾌｧﾝｸｼｮﾝｷｰ ﾊﾞｰのﾃﾞｻﾞｲﾝではありません"_s.arg(path);
        return false;
    }
    const ComPtr<MemoryStream> stream = make<MemoryStream>(file.readAll());
    ComPtr<IFkey> control = createControl(error);
    if (!control)
        return false;
    const ComPtr<IPersistStreamInit> persist = queryInterface<IPersistStreamInit>(control.get());
    // A control without IPersistStreamInit counts as a failed load, so both cases share one
    // message. Returning here releases the new control, and m_control has not changed.
    if (const HRESULT hr = persist ? persist->Load(stream.get()) : E_NOINTERFACE; failed(hr)) {
        *error = u"%1 はﾌｧﾝｸｼｮﾝｷｰ ﾊﾞｰのﾃﾞｻﾞｲﾝとして読めません (%2)"_s.arg(path, resultCodeText(hr));
        return false;
    }
    showControl(std::move(control));
    m_path = path;
    m_modified = false;
    updateTitle();
    return true;
}

// The file is replaced only once the whole design is written.
bool DesignerWindow::saveFile(const QString &path, QString *error)
{
    const ComPtr<IPersistStreamInit> persist = queryInterface<IPersistStreamInit>(m_control.get());
    const ComPtr<MemoryStream> stream = make<MemoryStream>();
    // The design goes to memory first, so a control that fails to save is noticed before the
    // target file is opened.
    if (const HRESULT hr = persist ? persist->Save(stream.get(), false) : E_NOINTERFACE; failed(hr)) {
        *error = u"ﾃﾞｻﾞｲﾝを保存できません (%1)"_s.arg(resultCodeText(hr));
        return false;
    }
    QSaveFile file(path);
    // A short write counts as a failure too. Without a commit, QSaveFile drops its temporary file
    // and leaves the existing one alone, and m_path keeps its old value.
    if (!file.open(QIODevice::WriteOnly) || file.write(stream->bytes()) != stream->bytes().size() || !file.commit()) {
        *error = u"%1 に保存できません: %2"_s.arg(path, file.errorString());
        return false;
    }
    m_path = path;
    m_modified = false;
    updateTitle();
    return true;
}

// The property is the one whose edit was requested in the list; the menu command passes none.
void DesignerWindow::editProperties(std::optional<DispId> property)
{
    std::vector<Guid> pages;
    const ComPtr<ISpecifyPropertyPages> specify = queryInterface<ISpecifyPropertyPages>(m_control.get());
    if (!specify || failed(specify->GetPages(&pages)))
        return;
    // The frame takes a span of objects, so a span of length one is made over this local pointer.
    IUnknown *object = m_control.get();
    showPropertyFrame(this, controlName, std::span(&object, 1), pages, property);
    // Picks up changes made in the frame through the control's dirty flag, while a change noted
    // earlier in m_modified still counts.
    m_modified = isModified();
    // The list is given the same control again, since the frame may have changed the values it
    // shows.
    m_properties->showControl(m_control.get());
    updateTitle();
}

bool DesignerWindow::savePagePictures(const QString &folder, QString *error)
{
    std::vector<Guid> pageIds;
    const ComPtr<ISpecifyPropertyPages> specify = queryInterface<ISpecifyPropertyPages>(m_control.get());
    if (!specify || failed(specify->GetPages(&pageIds))) {
        *error = u"the control names no property pages"_s;
        return false;
    }
    // All the pages are made before the frame is shown, so one that cannot be made ends the run
    // before any picture is written.
    std::vector<FramePage> pages;
    for (const Guid &id : pageIds) {
        ComPtr<IPropertyPage> page;
        if (const HRESULT hr = PropertyFrame::createPage(id, page); failed(hr)) {
            *error = u"the page %1 cannot be made (%2)"_s.arg(id.toString(), resultCodeText(hr));
            return false;
        }
        pages.push_back({id, std::move(page)});
    }
    IUnknown *object = m_control.get();
    PropertyFrame frame(this, controlName, std::span(&object, 1), std::move(pages));
    frame.show();
    // The result is not needed here: if the folder is missing, saving the first picture fails and
    // gives the error.
    QDir().mkpath(folder);
    for (int i = 0; i < frame.tabs()->count(); ++i) {
        frame.tabs()->setCurrentIndex(i);
        // Lets the newly chosen tab handle its pending layout and paint events before it is
        // grabbed.
        QCoreApplication::processEvents();
        // Tab i is matched with pageIds[i], which relies on the pages having been added in the
        // order of their identifiers.
        const QString file = QDir(folder).filePath(pictureName(pageIds[static_cast<std::size_t>(i)]) + u".png"_s);
        if (!frame.grab().save(file, "PNG")) {
            *error = u"cannot write %1"_s.arg(file);
            return false;
        }
    }
    return true;
}

void DesignerWindow::closeEvent(QCloseEvent *event)
{
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

// The bar fills the strip across the top.
bool DesignerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_barHost && event->type() == QEvent::Resize && m_control)
        if (const ComPtr<IOleInPlaceObject> inPlace = queryInterface<IOleInPlaceObject>(m_control.get()))
            inPlace->SetObjectRects(m_barHost->rect());
    // The event is passed on, so the strip still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}

bool DesignerWindow::isModified() const
{
    const ComPtr<IPersistStreamInit> persist = queryInterface<IPersistStreamInit>(m_control.get());
    // IsDirty answers S_FALSE for an unchanged object, which is also a success code, so the result
    // is compared with S_OK rather than tested with succeeded.
    return m_modified || (persist && persist->IsDirty() == S_OK);
}

// True means that the caller may drop the design: it was unchanged, has been saved, or the user
// chose to discard it. Cancel and a save that fails or is called off give false.
bool DesignerWindow::maybeSave()
{
    if (!isModified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, windowTitle(), u"ﾃﾞｻﾞｲﾝが変更されています。保存しますか?"_s,
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    if (answer == QMessageBox::Save)
        return saveChosenFile(false);
    return answer == QMessageBox::Discard;
}

void DesignerWindow::updateTitle()
{
    const QString name = m_path.isEmpty() ? u"無題"_s : QFileInfo(m_path).fileName();
    // Qt shows the [*] mark as an asterisk while the window is flagged as modified and hides it
    // otherwise; without the mark the flag would not show in the title.
    setWindowTitle(name + u"[*] - ﾌｧﾝｸｼｮﾝｷｰ ﾊﾞｰ ﾃﾞｻﾞｲﾅｰ"_s);
    setWindowModified(isModified());
}

void DesignerWindow::openChosenFile()
{
    if (!maybeSave())
        return;
    // A cancelled dialog gives an empty path, which ends the command without a message.
    const QString path = QFileDialog::getOpenFileName(this, u"開く"_s, {}, fileFilter);
    QString error;
    if (!path.isEmpty() && !openFile(path, &error))
        fail(error);
}

// Asks for a name when askName is set or the design has no path yet. A cancelled dialog returns
// false, so that maybeSave does not let an unsaved design go.
bool DesignerWindow::saveChosenFile(bool askName)
{
    QString path = m_path;
    if (askName || path.isEmpty())
        path = QFileDialog::getSaveFileName(this, u"名前を付けて保存"_s, m_path, fileFilter);
    if (path.isEmpty())
        return false;
    QString error;
    if (saveFile(path, &error))
        return true;
    fail(error);
    return false;
}

void DesignerWindow::fail(const QString &text)
{
    QMessageBox::warning(this, windowTitle(), text);
}
