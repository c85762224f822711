// Standard icons of the application style that are read when they are first needed. The
// style reads and decodes every size of a standard icon (up to three pictures) the moment it
// is asked for one, and most windows are created at start-up long before they are shown: a
// deferred icon asks the style only when it is drawn, measured or tested for null, and
// behaves from then on exactly as the style's icon. GUI thread only, like every icon.
#pragma once

#include <QIcon>
#include <QStyle>

namespace scopra {

// QApplication::style()->standardIcon(which), asked for when first needed.
QIcon DeferredStandardIcon(QStyle::StandardPixmap which);

}  // namespace scopra
