// The work area's side of the SAGRES run ("Gerar Arquivos"): it hands its
// choices to the run, shows the run's reports and follows its screen states.
// Also the budget-unit checks of the work area.
#include "sagres/UGeraArquivoTXT.h"

#include "sagres/ExecucaoSagres.h"
#include "sagres/LeitorSagres.h"

#include "sagres/GeradorSagres.h"
#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"
#include "sagres/RelatoriosSagres.h"

#include "data/Conexao.h"
#include "data/Configuracao.h"
#include "platform/ArquivoIni.h"
#include "platform/DataPacket.h"
#include "platform/Mensagens.h"
#include "ui/UFundo.h"
#include "ui/UHelp.h"
#include "ui/f_Aguarde.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSet>
#include <QPushButton>


namespace vivez {

namespace {

// Caption of the program's own boxes and questions.
const QString TituloPrograma = QStringLiteral("VIV-EZ");

// Runs the statement with its named parameters through the SAGRES selection reader and returns the
// open result; every query in this file goes through it.
Consulta abre(Conexao* c, const QString& sql, const QVariantMap& parametros = {})
{
    return AbreSelecaoSagres(c, {sql, parametros});
}

} // namespace

// The one place where reports are shown. The run's callback and the buttons below all preview
// through it, with this work area as parent.
void TfrmGeraArquivoTXT::previsualiza(Relatorio& r)
{
    r.visualiza(this);
}

// "Stop": the progress and the status title reset, the buttons enabled.
void TfrmGeraArquivoTXT::para()
{
    // The status list, both bars and the title are cleared before repaint, so the cleared state is
    // painted at once, before the buttons come back.
    status->zeraProgresso();
    GParte->setValue(0);
    GTodos->setValue(0);
    lblStatus->clear();
    repaint();
    btnGeraArq->setEnabled(true);
    BitParar->setEnabled(true);
    btnVisualizar->setEnabled(true);
}

void TfrmGeraArquivoTXT::btnGeraArqClick()
{
    // m_executando keeps a second click from starting a run inside a running one. It is cleared
    // only after the run returns or after one of the two caught exception kinds is handled.
    if (m_executando)
        return;
    m_executando = true;
    EscolhasSagres e;
    // Index 0 gives month 1, so the combo must list the months in calendar order.
    e.mes = cboMesSAGRES->currentIndex() + 1;
    e.empresa = edEmpresa->text();
    e.pasta = edCaminho->text();
    e.unidade = edUnidade->text();
    e.naoExportarIniciais = chINICIAL->isChecked();
    e.elenco = chElenco->isChecked();
    e.somentePrefeitura = rzChEmpresa->isChecked();

    // The run works by reference on the work area's own context, element lists, error log and
    // status list. The error log and the status list must therefore exist (they are dereferenced),
    // and what the run writes into them stays for the report and the status pane afterwards.
    ExecucaoSagres execucao(m_conexao, ctx, cdsElemXML, cdsSubElemXML, *cdsXML_Erros, *status);
    execucao.visualiza = [this](Relatorio& r) { previsualiza(r); };
    // Called by the run when it starts writing. The error pane closes (100% goes to the status
    // pane), preview is hidden and disabled, only Stop stays enabled, and the overall bar counts
    // one step per SAGRES file.
    execucao.iniciaGeracao = [this] {
        definePercentualSplitter(100);
        btnVisualizar->setVisible(false);
        btnGeraArq->setEnabled(false);
        btnVisualizar->setEnabled(false);
        BitParar->setEnabled(true);
        GTodos->setRange(0, TotalArquivosSagres);
    };
    execucao.mostraAjudaCaixa = [this] {
        TFrmHelp ajuda(this);
        MostraFormModal(&ajuda);
    };
    try {
        const ExecucaoSagres::Fim fim = execucao.executa(e);
        // The year the run read is kept so that a later preview of the error log titles its header
        // with it.
        ANO = execucao.ANO();
        // Preview of the error log is offered only after a completed run that logged errors.
        if (fim == ExecucaoSagres::Fim::Concluida && HouveErro())
            btnVisualizar->setVisible(true);
        // A stopped run names the control whose value it refused, and focus goes there so the user
        // can correct it; Nenhum leaves focus where it is.
        if (fim == ExecucaoSagres::Fim::Parada) {
            switch (execucao.foco()) {
            case ExecucaoSagres::Controle::Mes: cboMesSAGRES->setFocus(); break;
            case ExecucaoSagres::Controle::Empresa: edEmpresa->setFocus(); break;
            case ExecucaoSagres::Controle::Caminho: edCaminho->setFocus(); break;
            case ExecucaoSagres::Controle::Unidade: edUnidade->setFocus(); break;
            case ExecucaoSagres::Controle::Nenhum: break;
            }
        }
        // para runs on every ending, normal or through either caught exception, so the buttons
        // come back enabled before the signal is emitted.
        para();
    } catch (const Excecao& ex) {
        para();
        Mensagens::erro(TituloPrograma, ex.texto());
    } catch (const std::exception& ex) {
        para();
        Mensagens::erro(TituloPrograma, QString::fromLocal8Bit(ex.what()));
    }
    m_executando = false;
    emit execucaoTerminada();
}

void TfrmGeraArquivoTXT::btnVisualizarClick()
{
    // The waiting box is shown and events are processed so it is painted before the blocking work
    // of building the header and the report.
    TFrmAguarde aguarde(this);
    aguarde.show();
    QCoreApplication::processEvents();
    // Before any run ANO is empty, so the header falls back to the session's fiscal year.
    CabecalhoSagres cab = CabecalhoSagres::doCliente(m_conexao, ANO.isEmpty() ? ctx.AnoExercicio : ANO);
    cab.referencia = cboMesSAGRES->currentText();
    auto r = CriaRelatorioErros(*cdsXML_Erros, cab);
    aguarde.hide();
    previsualiza(*r);
}

// The carried-over commitments of pre-check 7, on demand.
void TfrmGeraArquivoTXT::BitVerificacaoClick()
{
    // Uses the run's own statement and parameters for pre-check 7, so this button and the run
    // report the same commitments.
    Consulta cdsErro = abre(m_conexao, ExecucaoSagres::sqlRestosSemUnidade(),
                            ExecucaoSagres::parametrosRestosSemUnidade(ctx.AnoExercicio));
    // An empty result means no commitment lacks its unit, and only an information box is shown.
    if (cdsErro.IsEmpty()) {
        Mensagens::informa(TituloPrograma,
                           QStringLiteral("Nenhuma Inconsistência Referente as Unidades Orçamentárias Encontrada!"));
        return;
    }
    auto r = CriaRelErro(TabelaDeConsulta(cdsErro), CabecalhoSagres::doCliente(m_conexao, ctx.AnoExercicio));
    previsualiza(*r);
}

// Budget units that appear with different data (SAGRES code, name, manager or
// entity) among the allocations, the former units of commitments and the
// carried-over payables of the year.
bool TfrmGeraArquivoTXT::UNIDADE_ORCAMENTARIA_DUPLICADA()
{
    // The manager and political-agent join; %1 is the column that holds the unit code in each of
    // the three selects below.
    const QString gestor = QStringLiteral(
        " LEFT JOIN TCEPI_GESTOR G ON G.UNIDADE = %1 LEFT JOIN TCEPI_AGENTEPOLITICO AG ON AG.CODIGO = G.CODIGO_AG ");
    // Three selects are united. The first takes allocations not marked extra (a null EXTRA counts
    // as 'N'). The second takes the former units of commitments whose allocation has an entity.
    // The third takes the former units of payables carried over as computed on 1 January of the
    // fiscal year, limited to balance accounts starting 3211 with a positive amount. UNION drops
    // identical rows, so a code that still appears twice differs in SAGRES code, name, CPF or
    // entity. ORDER BY 1 puts the rows of one code next to each other.
    Consulta cdsUNIDADE = abre(
        m_conexao,
        QStringLiteral("SELECT CAST(D.CODLO AS VARCHAR(10)) AS CODLO, U.CODAUDESP, U.NOME, AG.CPF, D.EMPRESA "
                       "FROM DESDIS D LEFT JOIN TABUNIDADE U ON U.CODLO = D.CODLO")
            + gestor.arg(QStringLiteral("D.CODLO"))
            + QStringLiteral("WHERE COALESCE(D.EXTRA, 'N') <> 'S' "
                             "UNION SELECT P.CODLO_ANT, U.CODAUDESP, U.NOME, AG.CPF, D.EMPRESA "
                             "FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA "
                             "LEFT JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT")
            + gestor.arg(QStringLiteral("P.CODLO_ANT"))
            + QStringLiteral("WHERE P.CODLO_ANT IS NOT NULL AND D.EMPRESA IS NOT NULL "
                             "UNION SELECT P.CODLO_ANT, U.CODAUDESP, U.NOME, AG.CPF, D.EMPRESA "
                             "FROM CALCULA_APAGAR(:DIA) C INNER JOIN DESPES P ON P.PKEMP = C.PKEMP "
                             "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
                             "LEFT JOIN TABUNIDADE U ON U.CODLO = P.CODLO_ANT")
            + gestor.arg(QStringLiteral("P.CODLO_ANT"))
            + QStringLiteral("WHERE D.BALCO LIKE '3211%' AND C.VADEM > 0 AND P.CODLO_ANT IS NOT NULL "
                             "ORDER BY 1"),
        {{QStringLiteral("DIA"), QDate(ctx.AnoExercicio.toInt(), 1, 1)}});

    // Codes that follow themselves in the ordered rows are repeated.
    QSet<QString> repetidas;
    QString anterior;
    bool primeira = true;
    for (cdsUNIDADE.First(); !cdsUNIDADE.Eof(); cdsUNIDADE.Next()) {
        const QString codigo = cdsUNIDADE.FieldByName(QStringLiteral("CODLO")).AsString().toUpper();
        // The comparison with the previous row only works because the rows are sorted by code.
        // Example: rows 10, 12, 12, 15 give the set {12}, and a code on three rows is inserted
        // only once.
        if (!primeira && codigo == anterior)
            repetidas.insert(codigo);
        anterior = codigo;
        primeira = false;
    }
    // When no code repeats, nothing is shown and false tells the caller the check passed.
    if (repetidas.isEmpty())
        return false;

    // Only the rows of repeated codes go into the report, keeping the query's columns and order.
    // The code column is found by name, and its text is upper-cased as in the scan above so the
    // match agrees with it.
    auto linhas = std::make_shared<TabelaMemoria>(cdsUNIDADE.FieldNames());
    const int cCodlo = int(cdsUNIDADE.FieldNames().indexOf(QStringLiteral("CODLO")));
    for (const QVariantList& l : cdsUNIDADE.linhas())
        if (repetidas.contains(l.value(cCodlo).toString().toUpper()))
            linhas->adicionaLinha(l);
    Mensagens::texto(TituloPrograma,
                     QStringLiteral("Existem Unidade Orçamentárias Duplicadas,\nVerifique os Restos à Pagar que possam "
                                    "estar Em Entidade Diferentes com a Mesma Undiade Orçamentária,\nVerifique Também "
                                    "se não Existema Mais de Um Agente Político Cadastra para a Mesma Unidade "
                                    "Orçamentária!"));
    // The message box comes first, then the report of the offending rows; true tells the caller
    // duplicates were found.
    auto r = CriaRelUNIDADE(linhas, CabecalhoSagres::doCliente(m_conexao, ctx.AnoExercicio));
    previsualiza(*r);
    return true;
}

} // namespace vivez
