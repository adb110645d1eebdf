#pragma once
// The SAGRES work area: the user picks the reference month, the accounting
// entity (and with it the managing unit), the output folder and the options,
// and "Gerar Arquivos" checks the accounting data and writes the month's
// files. The work area keeps the status list of the files and the error log
// of the run, prints the error log and a check of budget units, and opens a
// generated file in the configured text editor.
#include "data/Configuracao.h"
#include "sagres/ContextoSagres.h"
#include "sagres/ElementosDespesa.h"
#include "sagres/GeradorSagres.h"
#include "ui/SaidasCampos.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;
class QTreeWidget;

namespace vivez {

class Conexao;
class Consulta;
class Sessao;
class ListaStatusSagres;
class LogErrosSagres;
class DataSetModel;
class TFrmAguarde;


// The executable's file name upper-cased, without its first ".EXE": the
// name the grid layout file carries.
QString NomeExecutavelPrograma();

class TfrmGeraArquivoTXT : public QWidget {
    Q_OBJECT
public:
    // The work area reads and writes the session's fiscal-year database.
    explicit TfrmGeraArquivoTXT(const Sessao& sessao, QWidget* parent = nullptr);
    ~TfrmGeraArquivoTXT() override;

    // ---- controls
    QLabel* pTitulo = nullptr;            // "S A G R E S  -  " + year
    QLabel* lblVersaoLayout = nullptr;
    QComboBox* cboMesSAGRES = nullptr;
    QLineEdit* edCaminho = nullptr;
    QPushButton* btnAbrir = nullptr;
    QLineEdit* edEmpresa = nullptr;
    QPushButton* btnEntidade = nullptr;
    QLabel* lblNome = nullptr;
    QLineEdit* edUnidade = nullptr;
    QCheckBox* chINICIAL = nullptr;
    QCheckBox* chElenco = nullptr;
    QCheckBox* rzChEmpresa = nullptr;
    QCheckBox* chConsolidado = nullptr;
    QCheckBox* chObra = nullptr;
    QPushButton* BitVerificacao = nullptr;
    QLabel* lblStatus = nullptr;
    QTreeWidget* lstStatus = nullptr;
    QSplitter* RzSplitter1 = nullptr;
    QTableView* DBGridLog = nullptr;
    QProgressBar* GParte = nullptr;
    QProgressBar* GTodos = nullptr;
    QPushButton* btnGeraArq = nullptr;
    QPushButton* btnVisualizar = nullptr;
    QPushButton* BitParar = nullptr;
    QPushButton* spHelp = nullptr;

    // ---- run state
    QString ANO;                  // fiscal year of the client record, read at every run
    ContextoSagres ctx;           // what the generators read
    ElementosDespesa cdsElemXML;     // the court's element list
    ElementosDespesa cdsSubElemXML;  // the court's sub-element list
    LogErrosSagres* cdsXML_Erros = nullptr;
    ListaStatusSagres* status = nullptr;

    // ---- handlers
    void FormShow();
    void cboMesSAGRESChange();
    void btnAbrirClick();
    void edEmpresaExit();
    void btnEntidadeClick();
    void btnGeraArqClick();
    void BitPararClick();
    void btnVisualizarClick();
    void BitVerificacaoClick();
    void lstStatusDblClick();
    void spHelpClick();

    void ESCREVE_ESTATUS(const QString& ARQ, EstadoArquivoSagres CONDICAO);
    void ESCREVE_ERRO(int SEQ, const QString& TIPO, const QString& ID, const QString& Erro,
                      const QString& Solucao);
    // Budget units repeated across entities or registrations; shows them and
    // returns true when there are any.
    bool UNIDADE_ORCAMENTARIA_DUPLICADA();

    bool HouveErro() const;
    bool emExecucao() const { return m_executando; }

    // Share of the status pane in the split, in percent (100: error pane closed).
    int percentualSplitter() const { return m_percentual; }
    void definePercentualSplitter(int percentual);

    // The grid layout file of the error log.
    static QString arquivoLayoutGrade();

signals:
    // The run ended (after its result message, or its stop).
    void execucaoTerminada();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void montaTela();
    void ligaStatus();
    void aplicaPercentual();
    int alturaMinimaLog() const;
    void abrePainelErros();
    void salvaLayoutGrade() const;
    void carregaLayoutGrade();
    int colunaGrade(int i) const;
    void capturaLayoutGrade();
    void aplicaLayoutGrade();
    void ajustaCamposLog();
    void aplicaTipoEntidade(const QString& tipo);
    bool aplicaEntidade(const QString& nome, const QString& codaudesp, const QString& tipo, bool daSaida);
    void previsualiza(class Relatorio& r);

    // "Stop": progress and status title reset, buttons enabled.
    void para();

    Conexao* m_conexao;
    DataSetModel* m_modeloLog = nullptr;
    QList<int> m_larguras;    // error grid: width of each column
    QList<int> m_ordem;       // error grid: the column (as listed) at each place
    bool m_aplicandoLayout = false;
    TFrmAguarde* m_aguarde = nullptr;
    int m_percentual = 100;
    bool m_mostrado = false;
    bool m_executando = false;
    SaidasCampos m_saidas{this};
};

extern QPointer<TfrmGeraArquivoTXT> frmGeraArquivoTXT;

} // namespace vivez
