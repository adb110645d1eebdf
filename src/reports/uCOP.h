#pragma once
// The work area "LAYOUT COP - 4.320": the user picks a month or types a
// period, the path of the file and the accounting entity, and "Gerar
// Arquivos" writes the COP file of Lei 4.320 (GeradorCop), following its
// sections in the status list and the two bars.
#include "reports/GeradorCop.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace vivez {

class Conexao;
class Sessao;

class TfrmCOP : public QWidget {
    Q_OBJECT
public:
    // The work area reads the session's fiscal-year database.
    explicit TfrmCOP(const Sessao& sessao, QWidget* parent = nullptr);
    ~TfrmCOP() override;

    // ---- controls
    QLabel* pTitulo = nullptr;
    QComboBox* cbMesRef = nullptr;
    QDateEdit* evDataIni = nullptr;
    QDateEdit* evDataFim = nullptr;
    QLineEdit* edCaminho = nullptr;
    QPushButton* btnAbrir = nullptr;
    QLineEdit* edEmpresa = nullptr;
    QPushButton* btnEntidade = nullptr;
    QLabel* lblNome = nullptr;
    QLabel* lblStatus = nullptr;
    QTreeWidget* lstStatus = nullptr;
    QProgressBar* GTodos = nullptr;
    QProgressBar* GParte = nullptr;
    QPushButton* btnGeraArq = nullptr;

    // ---- state
    QString mexer;            // the fiscal year
    QDate sDtIni, sDtFim;     // the period of the chosen month
    StatusCop* status = nullptr;

    // The save dialog RzSaveDialog1: the chosen file name, empty when
    // cancelled (tests replace it).
    std::function<QString()> RzSaveDialog1;

    // ---- handlers
    void FormShow();
    void cbMesRefChange();
    void btnEntidadeClick();
    void btnAbrirClick();
    void btnGeraArqClick();

    bool emExecucao() const { return m_executando; }

signals:
    // The run ended (after its message).
    void execucaoTerminada();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montaTela();
    void ligaStatus();

    Conexao* m_conexao;
    bool m_mostrado = false;
    bool m_executando = false;
};

extern QPointer<TfrmCOP> frmCOP;

} // namespace vivez
