// The property frame, the stock colour and picture pages, and what they rely on: the property
// kinds a late-binding table knows, pictures read from files, and system-error texts.
#include "platform/com/DispatchTable.h"
#include "platform/com/Font.h"
#include "platform/com/IPropertyBrowsing.h"
#include "platform/com/OleColor.h"
#include "platform/com/Picture.h"
#include "platform/com/PictureFile.h"
#include "platform/com/PropertyFrame.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/SystemError.h"

#include "tests/support/Waits.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using namespace com;
using namespace Qt::StringLiterals;

// An object with two colours, a picture, a text and a colour that can only be read.
class ITestLook : public IDispatch {
public:
    using Base = IDispatch;
    static constexpr Guid iid = Guid::literal("{10BE9F8C-6982-4E18-9A35-3639DB514617}");
    virtual HRESULT get_BackColor(OleColor *value) = 0;
    virtual HRESULT put_BackColor(OleColor value) = 0;
    virtual HRESULT get_ForeColor(OleColor *value) = 0;
    virtual HRESULT put_ForeColor(OleColor value) = 0;
    virtual HRESULT get_Picture(IPictureDisp **value) = 0;
    virtual HRESULT put_Picture(IPictureDisp *value) = 0;
    virtual HRESULT get_Name(QString *value) = 0;
    virtual HRESULT put_Name(const QString &value) = 0;
    virtual HRESULT get_FixedColor(OleColor *value) = 0;

protected:
    // Protected and not virtual, so an object cannot be deleted through an ITestLook pointer; its
    // life is ruled by the reference count.
    ~ITestLook() = default;
};

// The object the property frame edits. Its fields are public so that a test can compare what a
// page stored without going through Invoke, and it names a page of its own for one property only.
class TestLook final : public Object<ITestLook, IPropertyTypes, IPerPropertyBrowsing> {
public:
    HRESULT get_BackColor(OleColor *value) override { return copy(backColor, value); }
    HRESULT put_BackColor(OleColor value) override { return set(backColor, value); }
    HRESULT get_ForeColor(OleColor *value) override { return copy(foreColor, value); }
    HRESULT put_ForeColor(OleColor value) override { return set(foreColor, value); }
    HRESULT get_Picture(IPictureDisp **value) override { return copyTo(picture.get(), value); }
    // set() needs both arguments to be of the same type, so the raw pointer is wrapped first. A
    // null value leaves the field empty, which is how a cleared picture is recognised.
    HRESULT put_Picture(IPictureDisp *value) override { return set(picture, ComPtr<IPictureDisp>(value)); }
    HRESULT get_Name(QString *value) override { return copy(name, value); }
    HRESULT put_Name(const QString &value) override { return set(name, value); }
    // There is no matching put, so this is the property that GetProperties is expected to leave
    // out.
    HRESULT get_FixedColor(OleColor *value) override { return copy(OleColor{0}, value); }

    HRESULT GetIDsOfNames(const QString &member, DispId *id) override { return table().idOfName(member, id); }
    HRESULT Invoke(DispId id, InvokeKind kind, std::span<const Variant> arguments, Variant *result) override
    {
        // The table is shared by all instances and holds only member pointers, so the object to
        // act on is passed with each call.
        return table().invoke(*this, id, kind, arguments, result);
    }
    HRESULT GetProperties(std::vector<PropertyDescription> *properties) override { return table().describe(properties); }

    // The name is edited on the second page.
    HRESULT GetDisplayString(DispId, QString *) override { return S_FALSE; }
    HRESULT MapPropertyToPage(DispId id, Guid *page) override
    {
        // Only Name (id 4 in the table below) has a page of its own. For other ids *page stays
        // untouched and the caller must go by the result code.
        if (id != 4)
            return E_NOTIMPL;
        *page = secondPage;
        return S_OK;
    }
    HRESULT GetPredefinedStrings(DispId, QStringList *, std::vector<std::uint32_t> *) override { return S_FALSE; }
    HRESULT GetPredefinedValue(DispId, std::uint32_t, Variant *) override { return E_FAIL; }

    // Tests put their pages into the frame under these two identifiers. MapPropertyToPage answers
    // with the second, so a test that relies on it must list a page under the same Guid.
    static constexpr Guid firstPage = Guid::literal("{F1A25EBD-6989-442D-8AD2-5A08126D914E}");
    static constexpr Guid secondPage = Guid::literal("{0F8E796F-5F01-4BAE-990D-64C6EF27A5F2}");

    OleColor backColor = systemButtonFace;
    OleColor foreColor = systemWindowText;
    ComPtr<IPictureDisp> picture;
    QString name;

private:
    template <class T>
    static HRESULT copy(const T &field, T *value)
    {
        *value = field;
        return S_OK;
    }
    // T is deduced from the field and from the value, and both must agree. The value comes in as a
    // copy and is moved into the field, so the caller's string or pointer is left alone.
    template <class T>
    static HRESULT set(T &field, T value)
    {
        field = std::move(value);
        return S_OK;
    }
    static const DispatchTable<ITestLook> &table()
    {
        using I = ITestLook;
        // Built once, on the first call. The ids are repeated as plain numbers in
        // MapPropertyToPage and in the tests that call editProperty, so renumbering means changing
        // those too. The order of the entries is the order in which the test of GetProperties
        // expects them.
        static const DispatchTable<I> members = DispatchTable<I>()
            .property(u"BackColor"_s, 1, &I::get_BackColor, &I::put_BackColor)
            .property(u"ForeColor"_s, 2, &I::get_ForeColor, &I::put_ForeColor)
            .property(u"Picture"_s, 3, &I::get_Picture, &I::put_Picture)
            .property(u"Name"_s, 4, &I::get_Name, &I::put_Name)
            .get(u"FixedColor"_s, 5, &I::get_FixedColor);
        return members;
    }
};

// A page that writes down what the frame asks of it.
class RecordingPage final : public PropertyPage {
public:
    RecordingPage() : PropertyPage(nullptr, u"Page"_s) {}

    // Counts the call and drops the dirty mark. The mark has to go, because the test expects the
    // apply button to be disabled again once the page has been applied.
    HRESULT Apply() override
    {
        ++applied;
        clearDirty();
        return S_OK;
    }
    HRESULT EditProperty(DispId id) override
    {
        edited.push_back(id);
        return S_OK;
    }
    // Stands in for a user's change. The test looks at the apply button straight after this call,
    // so the frame has to learn of the mark without an event loop turning.
    void edit() { SetDirty(true); }
    // The number of objects the frame has handed to the page: 1 while a frame with one object is
    // open, 0 after it has closed.
    std::size_t objectCount() const { return objects().size(); }
    bool hasWindow() const { return window() != nullptr; }

    int applied = 0;
    std::vector<DispId> edited;

private:
    // The label belongs to its Qt parent, so the page does not delete it itself.
    QWidget *createWindow(QWidget *parent) override { return new QLabel(u"page"_s, parent); }
};

// Puts a shown property frame together with the objects it edits, so that a test can press its
// buttons and then look into the objects.
struct Frame {
    explicit Frame(std::vector<FramePage> pages, int objectCount = 1)
    {
        for (int i = 0; i < objectCount; ++i)
            looks.push_back(make<TestLook>());
        std::vector<IUnknown *> objects;
        // TestLook implements three interfaces; going through ITestLook first settles which base
        // the IUnknown pointer is taken from.
        for (const ComPtr<TestLook> &look : looks)
            objects.push_back(static_cast<ITestLook *>(look.get()));
        frame = std::make_unique<PropertyFrame>(nullptr, u"Look"_s, objects, std::move(pages));
        // show() returns at once, so the test itself can go on to press the buttons.
        frame->show();
    }
    // The search goes through all levels of child widgets, so it finds widgets inside the pages as
    // well. It gives null when no button carries that object name.
    QPushButton *button(const QString &name) const { return frame->findChild<QPushButton *>(name); }
    template <class W>
    W *find(const QString &name) const
    {
        return frame->findChild<W *>(name);
    }

    // Declared before the frame: members are destroyed in reverse order, so the frame closes while
    // the objects it was given still exist.
    std::vector<ComPtr<TestLook>> looks;
    std::unique_ptr<PropertyFrame> frame;
};

// A failure is reported here but does not stop the test, since a function that returns a value
// cannot use the ASSERT macros.
ComPtr<IPropertyPage> stockPage(const Guid &classId)
{
    ComPtr<IPropertyPage> page;
    EXPECT_EQ(PropertyFrame::createPage(classId, page), S_OK);
    return page;
}

// Picks a colour as a user would: first the set, then the entry whose stored value equals the
// colour. If no entry matches, nothing is clicked, and the mistake shows only in the caller's
// later checks.
void chooseColor(const Frame &frame, int set, OleColor color)
{
    auto *colorSet = frame.find<QComboBox>(u"colorSet"_s);
    colorSet->setCurrentIndex(set);
    // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is sent by hand.
    // The same holds for itemClicked below.
    emit colorSet->activated(set);
    auto *palette = frame.find<QListWidget>(u"colors"_s);
    for (int i = 0; i < palette->count(); ++i)
        if (palette->item(i)->data(Qt::UserRole).toUInt() == color)
            emit palette->itemClicked(palette->item(i));
}

TEST(PropertyFrame, AppliesThePagesThatHoldEditsOnApplyAndOkButNotOnCancel)
{
    const ComPtr<RecordingPage> first = make<RecordingPage>();
    const ComPtr<RecordingPage> second = make<RecordingPage>();
    {
        // The inner block ends the frame's life before the last two checks, which look at what the
        // pages still hold afterwards.
        Frame frame({{TestLook::firstPage, ComPtr<IPropertyPage>(first.get())}, {TestLook::secondPage, ComPtr<IPropertyPage>(second.get())}});
        EXPECT_EQ(first->objectCount(), 1u);
        EXPECT_FALSE(frame.button(u"apply"_s)->isEnabled());
        second->edit();
        EXPECT_TRUE(frame.button(u"apply"_s)->isEnabled());
        frame.button(u"apply"_s)->click();
        EXPECT_EQ(first->applied, 0);
        EXPECT_EQ(second->applied, 1);
        EXPECT_FALSE(frame.button(u"apply"_s)->isEnabled());

        // Cancel applies nothing, so the count stays at 1, but it does not clear the page's mark
        // either. The later ok therefore finds both pages dirty: first goes from 0 to 1 and second
        // from 1 to 2.
        second->edit();
        frame.button(u"cancel"_s)->click();
        EXPECT_EQ(second->applied, 1);
        first->edit();
        frame.button(u"ok"_s)->click();
        EXPECT_EQ(first->applied, 1);
        EXPECT_EQ(second->applied, 2);
    }
    // Closing lets go of the windows, the objects and the site.
    EXPECT_FALSE(first->hasWindow());
    EXPECT_EQ(first->objectCount(), 0u);
}

// Property 4 maps to secondPage, which is tab 1. For property 1 the object answers E_NOTIMPL, and
// the frame is expected to go back from tab 1 to tab 0. In both cases the page shown is also told
// which property to edit.
TEST(PropertyFrame, OpensAtThePageTheObjectNamesForAProperty)
{
    const ComPtr<RecordingPage> first = make<RecordingPage>();
    const ComPtr<RecordingPage> second = make<RecordingPage>();
    Frame frame({{TestLook::firstPage, ComPtr<IPropertyPage>(first.get())}, {TestLook::secondPage, ComPtr<IPropertyPage>(second.get())}});
    frame.frame->editProperty(4);
    EXPECT_EQ(frame.frame->tabs()->currentIndex(), 1);
    EXPECT_EQ(second->edited, std::vector<DispId>{4});
    frame.frame->editProperty(1);
    EXPECT_EQ(frame.frame->tabs()->currentIndex(), 0);
    EXPECT_EQ(first->edited, std::vector<DispId>{1});
}

// The kind follows from the type the accessors take: OleColor gives Color, IPictureDisp gives
// Picture and QString gives Other. FixedColor is missing from the expected list because it was
// entered with a getter alone.
TEST(DispatchTable, DescribesTheReadableAndWritablePropertiesWithTheirKinds)
{
    const ComPtr<TestLook> look = make<TestLook>();
    std::vector<PropertyDescription> properties;
    ASSERT_EQ(look->GetProperties(&properties), S_OK);
    std::vector<std::pair<QString, PropertyKind>> described;
    for (const PropertyDescription &property : properties)
        described.emplace_back(property.name, property.kind);
    EXPECT_EQ(described, (std::vector<std::pair<QString, PropertyKind>>{{u"BackColor"_s, PropertyKind::Color},
                                                                        {u"ForeColor"_s, PropertyKind::Color},
                                                                        {u"Picture"_s, PropertyKind::Picture},
                                                                        {u"Name"_s, PropertyKind::Other}}));
}

// Both colours are chosen before ok is pressed, so the page has to remember the choice for
// ForeColor while BackColor is being edited. Both objects must then hold both values.
TEST(StockColorPage, OffersTheColourPropertiesAndAppliesTheChosenColourToEveryObject)
{
    Frame frame({{CLSID_StockColorPage, stockPage(CLSID_StockColorPage)}}, 2);
    auto *properties = frame.find<QComboBox>(u"properties"_s);
    ASSERT_EQ(properties->count(), 2);
    EXPECT_EQ(properties->itemText(1), u"ForeColor"_s);
    properties->setCurrentIndex(1);
    // Set 0 holds plain colours and set 1 system colours. Red is the lowest byte of an OleColor,
    // so 0x0000FF is pure red.
    chooseColor(frame, 0, 0x0000FF);
    properties->setCurrentIndex(0);
    chooseColor(frame, 1, systemColorFlag | 5);
    frame.button(u"ok"_s)->click();
    for (const ComPtr<TestLook> &look : frame.looks) {
        EXPECT_EQ(look->foreColor, 0x0000FFu);
        EXPECT_EQ(look->backColor, systemColorFlag | 5);
    }
}

TEST(StockPicturePage, LoadsAPictureFromAFileAndClearsIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"icon.png"_s);
    QImage image(12, 10, QImage::Format_ARGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(path));
    Frame frame({{CLSID_StockPicturePage, stockPage(CLSID_StockPicturePage)}}, 2);
    // The handler must be in place before the click, because the click opens a modal dialog and
    // returns only once that has closed.
    testing_support::whenModalShown<QFileDialog>([path](QFileDialog &dialog) {
        dialog.selectFile(path);
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog &>(dialog).accept();
    });
    frame.button(u"browse"_s)->click();
    EXPECT_FALSE(frame.find<QLabel>(u"preview"_s)->pixmap().isNull());
    frame.button(u"apply"_s)->click();
    for (const ComPtr<TestLook> &look : frame.looks) {
        QImage held;
        // Stops the test here if no picture arrived, since the next line uses the pointer.
        ASSERT_TRUE(look->picture);
        queryInterface<IPicture>(look->picture.get())->get_Handle(&held);
        EXPECT_EQ(held.size(), QSize(12, 10));
    }
    frame.button(u"clear"_s)->click();
    frame.button(u"apply"_s)->click();
    EXPECT_FALSE(frame.looks.front()->picture);
}

TEST(PictureFile, ReadsBitmapsAndIconsAndRefusesWhatIsNoSuchPicture)
{
    QTemporaryDir folder;
    // Returns the full path. The file is closed, and so written out, when the QFile goes out of
    // scope at the end of the call.
    const auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    const QString bmp = folder.filePath(u"a.bmp"_s);
    const QString ico = folder.filePath(u"a.ico"_s);
    ASSERT_TRUE(image.save(bmp) && image.save(ico));
    const QString metafile = write(u"a.emf"_s, QByteArray::fromHex("0100000084000000") + QByteArray(128, '\0'));
    const QString text = write(u"a.txt"_s, "no picture");
    const QString empty = write(u"empty.bmp"_s, {});
    // One byte more than 8 MiB, that is 8388609 bytes.
    const QString huge = write(u"huge.bmp"_s, QByteArray(8 * 1024 * 1024 + 1, 'B'));

    // Two kinds of failure are kept apart. A file that can be read but holds no accepted picture
    // gives CTL_E_INVALIDPICTURE, while a path that cannot be read as a file gives the system's
    // own error.
    const std::tuple<QString, HRESULT, PictureType> cases[] = {
        {bmp, S_OK, PictureBitmap},
        {ico, S_OK, PictureIcon},
        {metafile, CTL_E_INVALIDPICTURE, PictureNone},
        {text, CTL_E_INVALIDPICTURE, PictureNone},
        {empty, CTL_E_INVALIDPICTURE, PictureNone},
        {huge, CTL_E_INVALIDPICTURE, PictureNone},
        {folder.filePath(u"missing.bmp"_s), hresultFromErrno(ENOENT), PictureNone},
        {folder.path(), hresultFromErrno(EISDIR), PictureNone},
    };
    for (const auto &[path, result, type] : cases) {
        SCOPED_TRACE(path.toStdString());
        ComPtr<IPictureDisp> picture;
        EXPECT_EQ(loadPictureFile(path, picture), result);
        // Keeps PictureNone when loading failed, so one comparison serves both the good and the
        // bad cases.
        std::int16_t loaded = PictureNone;
        if (picture)
            queryInterface<IPicture>(picture.get())->get_Type(&loaded);
        EXPECT_EQ(loaded, type);
    }
}

TEST(SystemError, SystemErrorCodesCarryTheSystemsTextAndOtherCodesNone)
{
    // ENOENT is 2, and the error number goes into the low half of the code: 0x80070000 + 2 =
    // 0x80070002.
    EXPECT_EQ(hresultFromErrno(ENOENT), fromBits(0x80070002));
    EXPECT_EQ(systemMessage(hresultFromErrno(ENOENT)), QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_EQ(systemMessage(E_OUTOFMEMORY), QString::fromLocal8Bit(std::strerror(ENOMEM)));
    // A code that stems from no system error yields no text at all rather than an empty one, so
    // callers can fall back on their own wording.
    EXPECT_EQ(systemMessage(E_FAIL), std::nullopt);
    EXPECT_EQ(systemMessage(CTL_E_INVALIDPICTURE), std::nullopt);
}

TEST(Font, IsEqualComparesWhatTheFontDescribesNotHowQtResolvedIt)
{
    QFont plain(u"Sans"_s, 10);
    QFont styled = plain;
    // Only the style name differs from plain, and that must not make the fonts unequal. A
    // different size, 11 against 10, or a different second constructor argument must.
    styled.setStyleName(u"Regular"_s);
    const ComPtr<Font> font = make<Font>(plain);
    EXPECT_EQ(font->IsEqual(make<Font>(styled).get()), S_OK);
    // S_FALSE is a success code too, so callers have to compare with S_OK instead of merely
    // testing for failure.
    EXPECT_EQ(font->IsEqual(make<Font>(QFont(u"Sans"_s, 11)).get()), S_FALSE);
    EXPECT_EQ(font->IsEqual(make<Font>(plain, 128).get()), S_FALSE);
}

}  // namespace
