// The roster application's side of the framework: its start-up hook, its job menu, the window
// that serves each job and its answers to the framework's named hooks (data/AppHooks.h).
#pragma once

#include "shell/Application.h"

#include "core/Variant.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <vector>

namespace shell {
class aJob;
}

namespace roster {

class Usr final : public shell::Application {
public:
    static Usr &instance();
    // Installs the application in the shell and its hooks in the framework.
    static void install();

    void usStart() override;
    QWidget *usJobFrm(const QString &job) override;
    // "EndJob" releases what the program holds for the run; "GtUsrIni" puts the default settings
    // text into element 0; "WebHelp" the current job's help page, when it has one; "GtCrryFd"
    // the cells of the carry-over groups in element 0 into element 1. Every other name, and
    // these in another letter case, leaves the arguments as they are.
    void usHook(const QString &name, std::vector<core::Variant> &arguments);
    // The roster's pick list for a view's cell whose host gave none (the views' lookup hook): the
    // SQL, the answer kind and the next cell; any other field, or a view of the master itself,
    // is left as it is.
    static void usLkUp(const QString &table, const QString &field, const QString &entry, QString &sql,
                       std::int16_t &state, QString &next);

    // Declares the four groups and their jobs on the job panel.
    static void usJobMnu(shell::aJob &panel);

    // The window classes that serve the jobs.
    enum class WindowKind { Dn12, Fs10, Rt10, Fd10, Fb10, Bt01, Fe00, Nt01, Fe05, Fe10 };
    struct JobWindow {
        WindowKind kind;
        bool single;  // the class's one window, kept; otherwise a new window for each job
    };
    static JobWindow jobWindow(const QString &job);

    // The standard condition definition of a person list, over ms個人 with the alias K.
    static QString usLstCols();

    // Completes an address from the postcode, or a postcode from the first address line, through
    // the address component, whose choice shows below the cell (left, top and height in screen
    // twips). An empty postcode afterwards: nothing was chosen.
    static void usAdComp(QString &postcode, QString &address1, QString &address2, QString &workplace,
                         std::int32_t left, std::int32_t top, std::int32_t height);
    // Puts the prefecture of the telephone number into an address line that is empty or holds
    // only a prefecture; done tells whether it was written.
    static void usKenByTel(const core::Variant &telephone, QString &address1, bool &done);
    // The end hook's release of the component; the next request creates it again.
    static void releaseAddressComponent();

    // Opens the document in the word processor with the data file as its mail-merge data, over
    // the current window, and leaves it open; throws core::StepFailure when it cannot.
    static void usMrgDoc(const QString &document, const QString &dataFile);
    // The value that toggles the display of merge field codes.
    static constexpr int kFieldCodesToggle = 9999998;

    // Creates the per-document message table msMbx in the main database when it has none.
    static void usMbxTbl();

    // The title when the setting "sz表題" is empty.
    static constexpr char16_t kDefaultTitle[] = u"Zelta 名簿管理";
    // The settings text while User.xml holds none: background and text colours of the entry
    // forms, lesson mode, window and entry behaviour, list size and label layout.
    static constexpr char16_t kDefaultSettings[] =
        u"ns背景必須:16777215;ns背景入力:16056318;ns背景保護:16054261;ns背景確認:16759275;"
        u"ns背景削除行:12500640;ns文字検索:8421376;ns文字数値:8388608;ns文字日付:4194432;boLesson:1;"
        u"boSnglJb:0;bo改行移動:1;bo終了確認:1;bo更新確認:1;boWAV確認:0;in最大候補:500;inLBL_C:18;inLBL_R:4;";
    // Key and name columns whose grid headers share one caption: "key>name:caption/" each.
    static constexpr char16_t kFieldRelations[] = u"bo喪中>sa喪中:喪中/sz個人>sa個人:個人名・かな/sk担当>sz担当:担当/";

private:
    QWidget *makeWindow(WindowKind kind);

    std::map<WindowKind, QPointer<QWidget>> m_singles;
};

}  // namespace roster
