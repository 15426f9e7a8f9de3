// Inside platform/ui: what a tool bar keeps of its buttons and images.
#pragma once

#include "platform/ui/bars.h"

#include <QAction>
#include <QPixmap>
#include <QPointer>

#include <vector>

struct CToolBar::Button
{
    UINT nID = 0;
    UINT nStyle = TBBS_BUTTON;
    int nImage = -1;
    QPointer<QAction> action;
};

struct CToolBar::Data
{
    std::vector<Button> buttons;
    QPixmap images; // the strip: image i at x = i * sizeImage.cx
    CSize sizeButton{23, 22};
    CSize sizeImage{16, 15};
};
