// The smallest Qt Widgets program with one field and one button, built like uflgen.exe: what the
// window program's start-up time under Wine is compared with.
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    auto* layout = new QHBoxLayout(&window);
    layout->addWidget(new QLineEdit(QStringLiteral("332")));
    auto* exit = new QPushButton(QStringLiteral("Exit"));
    QObject::connect(exit, &QPushButton::clicked, &window, &QWidget::close);
    layout->addWidget(exit);
    window.show();
    return application.exec();
}
