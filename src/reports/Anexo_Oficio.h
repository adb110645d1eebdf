#pragma once
// The cover letter that goes with the monthly reports to the court: number,
// date and addressee typed in a dialog that stays open for further prints.
#include "reports/RelatorioAnexo.h"

#include <QDate>
#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vivez {

struct DadosOficio {
    QString numero;            // "Nº do Ofício"
    QDate data;                // the letter's date
    QString destinatario;      // the addressee lines
    int mes = 0;               // reference month, 1 to 12
    QString nomeMes;           // as the annex menu lists it ("Janeiro")
    bool papelTimbrado = true; // letterhead paper: no annex header
};

// The letter, filled from `dados` and the client record.
std::unique_ptr<Relatorio> CriaRelatorioOficio(const DadosOficio& dados, const ClienteRelatorio& cliente);

// The letter's paragraph naming the month ("... referentes ao mês de Março do
// ano em curso."); the month's name is cut to 15 characters.
QString TextoOficio(const QString& nomeMes);

// The default addressee lines.
QString DestinatarioOficio();

class TFrmAnexo_Oficio : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAnexo_Oficio(const Sessao& sessao, QWidget* parent = nullptr);

    QString DTAINICIO;
    QString DTAFIM;
    int Tag = 0;

    QLineEdit* Edit2 = nullptr;        // "Nº do Ofício"
    QLineEdit* MaskEdit1 = nullptr;    // "Data"
    QPlainTextEdit* Memo1 = nullptr;   // addressee
    QCheckBox* CheckBox1 = nullptr;    // "Imprimir em Papel Timbrado"
    QPushButton* BitBtn1 = nullptr;    // "&Imprimir"
    QPushButton* BitBtn2 = nullptr;    // "Fechar"

    void FormShow();
    // Prints the letter; the dialog stays open. Without a reference month the
    // letter is refused with a message; a date that is not one raises.
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Sessao m_sessao;
};

} // namespace vivez
