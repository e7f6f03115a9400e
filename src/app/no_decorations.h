#pragma once

class QWidget;

// Asks the window manager, through the Motif hints (_MOTIF_WM_HINTS), to draw
// no border or title bar around a top-level window that has not been shown
// yet. The window type alone does not keep every window manager from framing
// a splash window. Does nothing where the toolkit does not draw through X11.
void askForNoDecorations(QWidget *window);
