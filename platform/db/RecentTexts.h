// The last few statement texts a connection ran, each with what was made of it, found again by
// the storage the caller's text shares with the copy kept here: neither read nor hashed. A text
// built afresh with the same characters (a statement written out again for each save) is found
// by comparing it with the kept texts of its length, and from then on by its own storage, so
// that it does not push out the texts run again and again.
// A kept copy shares that storage, so it is neither changed nor reused while kept (Qt copies a
// shared text before writing to it; a raw-data text must not change while any copy of it lives).
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace platform::db {

template <typename Value, size_t Capacity = 16>
class RecentTexts {
public:
    Value *find(const QString &text)
    {
        for (std::optional<Kept> &kept : m_kept) {
            if (kept && kept->text.constData() == text.constData() && kept->text.size() == text.size())
                return &kept->value;
        }
        for (std::optional<Kept> &kept : m_kept) {
            if (kept && kept->text.size() == text.size() && kept->text == text) {
                kept->text = text;
                return &kept->value;
            }
        }
        return nullptr;
    }
    // In place of the same text's value, else of the oldest one's.
    void insert(const QString &text, Value value)
    {
        if (Value *known = find(text)) {
            *known = std::move(value);
            return;
        }
        m_kept[m_next] = Kept{text, std::move(value)};
        m_next = (m_next + 1) % Capacity;
    }
    void clear()
    {
        for (std::optional<Kept> &kept : m_kept)
            kept.reset();
    }

private:
    struct Kept {
        QString text;
        Value value;
    };
    std::array<std::optional<Kept>, Capacity> m_kept;
    size_t m_next = 0;
};

}  // namespace platform::db
