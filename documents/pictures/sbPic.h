// Conversion of a bitmap file to JPEG.
#pragma once

#include <QString>

namespace documents {

class sbPic {
public:
    // Writes sBmp as a JPEG file at quality 75 to sJpg; an empty sJpg becomes sBmp with the
    // extension "jpg" and is handed back. A bitmap that cannot be read writes nothing.
    static void CnvBmpJpg(const QString &sBmp, QString &sJpg);
};

}  // namespace documents
