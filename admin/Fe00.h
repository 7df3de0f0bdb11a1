// Fe00, the settings editor: one card row per setting (caption, value) under headings that fold
// their rows away, colour rows set through the colour dialog, a read-only help text beside the
// grid and the function-key bar at the foot. Under the job "運用設定" it edits the one row of the
// installation table ka管理; under any other job the user's preferences, the settings text of
// the group "環境設定" of User.xml, whose keys and headings come from the controller.
#pragma once

#include "admin/Fe00Controller.h"

#include "windows/lists/ListWindow.h"

#include "grids/zSpr.h"

#include "platform/spread/SpreadEvents.h"

#include "core/Variant.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QTextBrowser;

namespace platform::spread {
class SpreadGrid;
}

namespace admin {

class Fe00 : public windows::ListWindow, private platform::spread::SpreadEvents {
    Q_OBJECT
public:
    explicit Fe00(QWidget *parent = nullptr);
    ~Fe00() override;

    platform::spread::SpreadGrid &grid() const { return *m_vSho; }
    QTextBrowser &help() const { return *m_help; }
    bool installationMode() const { return m_installation; }
    bool edited() const { return m_edited; }
    // The grid row of a setting, 0 when the key is not shown.
    int rowOf(const QString &key) const;
    // A colour row's colour: the background of a background key, the text colour of a text key.
    platform::spread::Color colourOf(int row) const;
    bool lastSaveFailed() const { return m_saveFailed; }

    // The dialogs the window opens, replaceable for tests: the colour dialog (the preset in,
    // the chosen colour or -1 out), and the pick list of a setting (nullopt when nothing was
    // chosen).
    std::function<std::int32_t(std::int32_t preset)> chooseColour;
    std::function<std::optional<QString>(const QString &key, const QString &value, QString &sql)> chooseValue;

    // The grid's events, as the user raises them.
    void Click(int col, int row) override;
    void DblClick(int col, int row) override;
    void RightClick(int kind, int col, int row, int x, int y) override;
    void KeyDown(int &keyCode, int shift) override;
    void Change(int col, int row) override;
    void ButtonClicked(int col, int row, int state) override;

    QString unsavedTextQuestion() const override;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void command(int group, int index) override;
    void fn位置(int iJb) override;
    std::span<const windows::MenuStateCall> dataStateCalls(int iMode) const override;
    windows::ListController &listController() override { return controller(); }
    // A value still being typed into a setting counts, as after Enter.
    void commitTyping() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Setting {
        QString key;
        core::Variant value;  // as loaded or last saved
        int row = 0;
        QString shown;        // the value text last accepted in the cell
    };

    Fe00Controller &controller() { return m_controller(); }

    // Set-up (Fe00.cpp)
    void jb初期();
    bool readSettings(std::vector<Setting> &settings);
    void addHeadingRow(int row, const QString &heading);
    void addSettingRow(Setting &setting);
    void bStCllClr(int row, const QString &key, const core::Variant &value);
    void spSize();

    // Editing (Fe00Edit.cpp)
    void prEdtMode(int iMode);
    void foldGroup(int headingRow, bool shown);
    void pickColour(int row);
    void dt参照();
    Setting *settingAt(int row);
    bool isHeadingRow(int row) const;
    bool isColourRow(int row) const;

    // Save, undo and the layout (Fe00Save.cpp)
    void jb更新();
    bool writeSettingsFile(const QString &group);
    void jb編集取消();
    QString valueText(const Setting &setting) const;

    windows::ControllerSlot<Fe00Controller, Fe00> m_controller{*this};
    platform::spread::SpreadGrid *m_vSho = nullptr;
    QTextBrowser *m_help = nullptr;
    grids::zSpr m_spr;
    std::vector<Setting> m_settings;
    std::vector<int> m_colourRows;
    bool m_installation = false;
    bool m_edited = false;
    bool m_loaded = false;
    bool m_saveFailed = false;
    QString m_headings;
};

}  // namespace admin
