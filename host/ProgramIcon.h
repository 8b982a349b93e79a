#pragma once

#include <QIcon>

/// The program's icon drawn from its SVG at every size the desktop asks for,
/// so window managers and task bars show it rather than a generic one.
QIcon programIcon();
