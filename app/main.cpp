// The window program's entry point: the application, its one window, the message loop. The program
// takes no command-line arguments; Qt gets only the program's path.
#include "application.h"
#include "form1.h"
#include "platform.h"

int main(int /*argc*/, char** argv) {
    uflgen::TApplication application(argv[0]);
    uflgen::TForm1 form1;
    uflgen::ShowInStartupState(form1);
    return application.exec();
}
