#pragma once
// The picture that shows how to link the cash account in the court's SAGRES
// system after the January files were imported.
#include <QDialog>

class QLabel;
class QPushButton;

namespace vivez {

class TFrmHelp : public QDialog {
    Q_OBJECT
public:
    explicit TFrmHelp(QWidget* parent = nullptr);

    QLabel* lblTitulo = nullptr;
    QLabel* lblExplicacao = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* btnVoltar = nullptr;

    // The explanation, one line per entry.
    static QStringList linhasExplicacao();
};

} // namespace vivez
