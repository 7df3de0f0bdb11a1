// The names a Word 2007 package uses: namespaces, relationship types, content types, and the
// translation of the model's values to and from their XML forms.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::wordfile::docx {

inline const QString W = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
inline const QString R = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
inline const QString WP = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing");
inline const QString A = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
inline const QString PIC = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");
inline const QString PackageRelationships = QStringLiteral("http://schemas.openxmlformats.org/package/2006/relationships");
inline const QString ContentTypes = QStringLiteral("http://schemas.openxmlformats.org/package/2006/content-types");

inline const QString OfficeDocumentType =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument");
inline const QString HyperlinkType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink");
inline const QString ImageType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image");
inline const QString HeaderType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/header");
inline const QString StylesType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles");
inline const QString FooterType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer");
inline const QString FootnotesType = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes");

// The namespaces the reader tells apart, numbered by their place in readNamespaces().
enum Namespace : int { WordNs, RelationshipNs, DrawingNs, GraphicNs, PictureNs, PackageRelationshipNs };
const std::vector<QByteArray> &readNamespaces();

// Twips in the EMUs that drawings measure in.
inline constexpr int EmuPerTwip = 635;

// The highlight names in the order of Word's palette, from index 1.
QString highlightName(int index);
int highlightIndex(const QString &name);

// A language as the tag Word 2007 writes ("ja-JP"), or its four hex digits when it has none here.
QString languageTag(int lcid);
std::optional<int> languageId(const QString &tag);

QString hexColor(std::uint32_t rgb);
std::optional<std::uint32_t> parseColor(const QString &text);

}  // namespace platform::wordfile::docx
