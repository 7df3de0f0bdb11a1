// A record's remark travels through the view as the slip entry window drives it: read, edit,
// store; bytes that cannot be read stay as they were stored.
#include "EditorFixture.h"

#include "platform/richtext/TxTextEdit.h"

#include <QLabel>
#include <QTest>

namespace documents_test {
namespace {

// The slip entry window's part in the road: one record with an optional remark row.
class FakeSlipWindow {
public:
    explicit FakeSlipWindow(std::optional<QByteArray> remark) : row(std::move(remark))
    {
        view.resize(700, 400);
        view.cOn(&view, -1);
        view.SetInsTmplt(QStringLiteral("/templates/"), QStringLiteral("$*.doc"));
        QObject::connect(&view, &uTxm::eEdtCng, [this](bool &edit) {
            if (edit)
                mode = QStringLiteral("修正");
        });
    }
    ~FakeSlipWindow() { view.cOff(); }

    void readRecord()
    {
        view.SetText(QString());
        if (row) {
            view.bDcEdt(false);
            bool ok = false;
            view.SetData(*row, ok, false);
            readOk = ok;
        }
    }

    // What the window's save does inside its transaction, by the decision table of the
    // attached document: the record's edit kind, whether it has a document row, whether the
    // editor holds anything and its edited flag. No row is made for number 0 with nothing held.
    void saveRecord(const QString &editKind = QStringLiteral("修正"))
    {
        QByteArray bytes;
        QString text;
        QString title;
        bool ok = false;
        view.GetData(bytes, text, title, ok);
        const bool numbered = row.has_value();
        const bool holds = view.bHaveData();
        QString action = editKind;
        if (numbered && !holds)
            action = QStringLiteral("削除");
        else if (numbered && view.bDcEdt())
            action = QStringLiteral("修正");
        else if (!numbered && holds)
            action = QStringLiteral("追加");
        if (action == QStringLiteral("削除")) {
            row.reset();
            view.SetText(QString());
        } else if (numbered || holds) {
            row = bytes;
        }
        view.bDcEdt(false);
        mode.clear();
    }

    uTxm view;
    std::optional<QByteArray> row;
    QString mode;
    bool readOk = false;
};

QByteArray remarkBytes(const QString &text)
{
    uTxm maker;
    maker.cOn(&maker, -1);
    maker.SetText(text);
    QByteArray bytes;
    QString plain;
    QString title;
    bool ok = false;
    maker.GetData(bytes, plain, title, ok);
    maker.cOff();
    return bytes;
}

TEST_F(EditorEnvironment, TypedRemarkEditsPutTheRecordInEditModeAndAreStored)
{
    FakeSlipWindow slip(remarkBytes(QStringLiteral("最初の備考")));
    slip.readRecord();
    ASSERT_TRUE(slip.readOk);
    EXPECT_FALSE(slip.view.bDcEdt());
    EXPECT_TRUE(slip.mode.isEmpty());

    slip.view.control()->setSelStart(int(slip.view.control()->text().size()));
    typeText(slip.view.control()->editor(), QStringLiteral("、追記"));
    EXPECT_TRUE(slip.view.bDcEdt());
    EXPECT_EQ(slip.mode, QStringLiteral("修正"));

    slip.saveRecord();
    ASSERT_TRUE(slip.row);
    EXPECT_TRUE(storedDocumentText(*slip.row).startsWith(QStringLiteral("最初の備考、追記")));
}

TEST_F(EditorEnvironment, ARemarkEmptiedByTheUserRemovesTheRow)
{
    FakeSlipWindow slip(remarkBytes(QStringLiteral("消す")));
    slip.readRecord();
    slip.view.control()->setSelStart(0);
    slip.view.control()->setSelLength(-1);
    QTest::keyClick(slip.view.control()->editor(), Qt::Key_Delete);
    EXPECT_TRUE(slip.view.bDcEdt());
    EXPECT_FALSE(slip.view.bHaveData());
    slip.saveRecord();
    EXPECT_FALSE(slip.row);
}

TEST_F(EditorEnvironment, AnUnsavedRecordWithoutRemarkStoresNothing)
{
    FakeSlipWindow slip(std::nullopt);
    slip.readRecord();
    slip.saveRecord();
    EXPECT_FALSE(slip.row);
}

// Saved again and again, as the slip window saves its record: the view says that it holds
// bytes it could not read and gives them back as they came.
TEST_F(EditorEnvironment, UnreadableRemarkBytesStayAsTheyWereStored)
{
    const QByteArray damaged = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray("not really a document");
    FakeSlipWindow slip(damaged);
    slip.readRecord();
    EXPECT_FALSE(slip.readOk);
    EXPECT_TRUE(slip.view.bUnreadable());
    EXPECT_TRUE(slip.view.bHaveData());
    const auto *notice = slip.view.findChild<QLabel *>(QStringLiteral("pnStatus"));
    ASSERT_NE(notice, nullptr);
    EXPECT_LE(notice->fontMetrics().horizontalAdvance(notice->text()), notice->contentsRect().width())
        << "the notice shows whole";
    QByteArray bytes;
    QString text;
    QString title;
    bool ok = true;
    slip.view.GetData(bytes, text, title, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(bytes, damaged);
    typeText(slip.view.control()->editor(), QStringLiteral("上書き"));
    EXPECT_FALSE(slip.view.bDcEdt());
    EXPECT_TRUE(slip.mode.isEmpty());
    for (const QString &kind : {QStringLiteral("修正"), QStringLiteral("追加"), QStringLiteral("修正")}) {
        slip.saveRecord(kind);
        ASSERT_TRUE(slip.row) << kind.toStdString();
        EXPECT_EQ(*slip.row, damaged) << kind.toStdString();
    }

    // The next record is editable again.
    slip.row = remarkBytes(QStringLiteral("次の記録"));
    slip.readRecord();
    EXPECT_TRUE(slip.readOk);
    EXPECT_FALSE(slip.view.bUnreadable());
    EXPECT_EQ(slip.view.control()->editMode(), 0);
}

}  // namespace
}  // namespace documents_test
