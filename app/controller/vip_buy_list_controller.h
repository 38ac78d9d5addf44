#pragma once

#include "controller/base_controller.h"

// State of the membership purchase list.
class VipBuyListController : public BaseController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("created by its route")
public:
    using BaseController::BaseController;
};
