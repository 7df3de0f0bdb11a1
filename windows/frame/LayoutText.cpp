/*
 * Passes layout fields to and from zClt's text functions; the writer appends and the reader
 * consumes from the front, so call order decides which field is which.
 */
#include "windows/frame/LayoutText.h"

#include "data/zClt.h"

#include "core/Convert.h"

namespace windows {

LayoutWriter &LayoutWriter::add(const core::Variant &value)
{
    zClt::instance().T_xsf(m_text, value);
    return *this;
}

float LayoutReader::number()
{
    return zClt::instance().TgLfw(m_rest);
}

QString LayoutReader::field()
{
    return zClt::instance().TsLwd(m_rest, QStringLiteral("|"));
}

double LayoutReader::restAsNumber() const
{
    return core::Val(m_rest);
}

}  // namespace windows
