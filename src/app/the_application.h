#pragma once
// The one application object of the program, constructed on first use. The program's entry
// point hands it to the host, which runs InitInstance, the message loop and ExitInstance.

#include "ui/app.h"

ui::App& TheApplication();
