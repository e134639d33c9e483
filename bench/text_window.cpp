// For scale beside the bare window: the least a window with text costs here.
// One label and one password field, as in the login window, so the start
// pays for the font configuration, Qt's font database and a font engine.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("text window"));
    window.resize(388, 405);
    auto *label = new QLabel(QStringLiteral("Immetti la password e premi OK."), &window);
    label->setGeometry(18, 136, 353, 22);
    auto *field = new QLineEdit(&window);
    field->setEchoMode(QLineEdit::Password);
    field->setGeometry(18, 172, 353, 32);
    window.show();
    return app.exec();
}
