#pragma once
#include "mid/sub/Sub.h"
#include "low/Low.h"
#include "plain/Plain.h"
#include <QtWidgets/QWidget>
