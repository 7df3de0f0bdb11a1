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
    // "GtUsrIni" puts the default settings text into element 0; "GtCrryFd" answers the cells of
    // the carry-over groups in element 0 into element 1; "usLkUp" (table, field, entry, SQL,
    // state, next cell) answers through usLkUp; every other name leaves the arguments as they
    // are.
    void usHook(const QString &name, std::vector<core::Variant> &arguments);
    // The roster's pick list for a slip cell whose host gave none ("usLkUp"): the SQL, the
    // lookup state and the next cell; any other field is left as it is.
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

    // Opens the document with the desktop's word processor for a mail merge with the data file,
    // and tells the user which data file to attach: Linux has no automation of it.
    static void usMrgDoc(const QString &sDoc, const QString &sCsv);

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
