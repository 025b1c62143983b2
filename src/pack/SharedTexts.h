#pragma once

#include <QString>

#include <memory>
#include <vector>

// A column of texts that its copies share, part by part: a copy costs a pointer per
// 4,096 texts, and changing a text that a copy shares first copies the part that
// holds it, once, so that the copy keeps the texts it was made with. A SAVE takes the
// texts of a million rows this way at the click and encodes them on another thread
// while the user goes on typing into the table.
class SharedTexts
{
public:
    using Column = std::vector<QString>;

    // Small enough that copying a part is quick beside a keystroke, large enough that
    // a copy of a million texts is a few hundred pointers.
    static constexpr unsigned PartBits = 12;
    static constexpr size_t PartSize = size_t(1) << PartBits;

    SharedTexts() : SharedTexts(Column()) {}
    // Takes `texts` as they are, without copying them.
    explicit SharedTexts(Column texts);

    size_t size() const { return m_size; }
    const QString &operator[](size_t index) const
    {
        const std::shared_ptr<Column> &part = m_parts[index >> PartBits];
        return part ? (*part)[index & PartMask] : (*m_whole)[index];
    }
    void set(size_t index, QString text) { writable(index) = std::move(text); }
    // Moves `texts` into the places from `first` on; all of them at once take the place
    // of the whole column, copying nothing.
    void replace(size_t first, Column texts);

private:
    static constexpr size_t PartMask = PartSize - 1;

    // The place of a text, for this column alone: a part shared with a copy is copied first.
    QString &writable(size_t index);

    // The texts as they were given; a part of them that had to be copied is read from
    // m_parts instead, where it is not null.
    std::shared_ptr<Column> m_whole;
    std::vector<std::shared_ptr<Column>> m_parts;
    size_t m_size = 0;
};
