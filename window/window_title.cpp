#include "window_title.h"

QString ownWindowTitle() { return QString::fromUtf8("批量评价助手 V1.2（卖家买家都适用）"); }

QString passProgressTitle(int done, int total)
{
    if (total <= 0)
        return ownWindowTitle();
    return QString::fromUtf8("批量评价助手 - 正在评价 %1/%2").arg(done).arg(total);
}
