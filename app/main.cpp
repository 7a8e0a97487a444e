// The window program's entry point: the application, its one window, the message loop.
#include "application.h"
#include "form1.h"
#include "platform.h"

int main(int argc, char** argv) {
    uflgen::TApplication application(argc, argv);
    uflgen::TForm1 form1;
    uflgen::ShowInStartupState(form1);
    return application.exec();
}
