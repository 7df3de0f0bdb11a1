// What the editor view needs of its companion form: the settings frames it opens by a frame code
// (answered as one text, "" when cancelled) and the check marks of the display menu. This stand-in
// keeps the marks and answers every frame as cancelled until the form itself takes its place.
#pragma once

#include <QString>

#include <array>

namespace platform::richtext {
class TxControl;
}

namespace documents {

class TxmCompanion {
public:
    virtual ~TxmCompanion() = default;

    virtual void cTyp(int iTy) { m_iTy = iTy; }
    virtual void cOn(platform::richtext::TxControl *control) { m_control = control; }
    // Opens frame sFrame modally with the answer text; "" means cancelled.
    virtual QString Act(const QString &sFrame, const QString &sAnswer)
    {
        Q_UNUSED(sFrame);
        Q_UNUSED(sAnswer);
        return {};
    }
    virtual void SetInsTmplt(const QString &sFd, const QString &sFlt)
    {
        m_templateFolder = sFd;
        m_templatePattern = sFlt;
    }

    // The display menu: the ruler entry and the four bar entries (0 tool bar, 1 colours,
    // 2 format bar, 3 status bar).
    void setRulerChecked(bool on) { m_ruler = on; }
    bool rulerChecked() const { return m_ruler; }
    void setBarChecked(int entry, bool on) { m_bars.at(std::size_t(entry)) = on; }
    bool barChecked(int entry) const { return m_bars.at(std::size_t(entry)); }

protected:
    int m_iTy = 0;
    platform::richtext::TxControl *m_control = nullptr;
    QString m_templateFolder;
    QString m_templatePattern;

private:
    bool m_ruler = false;
    std::array<bool, 4> m_bars{};
};

}  // namespace documents
