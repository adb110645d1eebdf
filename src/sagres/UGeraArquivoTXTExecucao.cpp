// The SAGRES run of the work area ("Gerar Arquivos"): the checks of the
// choices and of the accounting data, the database writes that prepare the
// month, the entity filter, and the generators in catalogue order, ending with
// the result message. Also the budget-unit checks of the work area.
//
// Codes typed by the user or read from the settings reach SQL only as bound
// values or as numbers checked here; the period literals are built from the
// month chosen and the fiscal year of the client record.
#include "sagres/UGeraArquivoTXT.h"

#include "sagres/GeradorSagres.h"
#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"
#include "sagres/UGeraArquivoTXTRelatorios.h"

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

const QString Atencao = QStringLiteral("Atenção");
const QString LancamentoInterrompido = QStringLiteral("Lançamento interrompido!!!");
// Caption of the program's own boxes and questions.
const QString TituloPrograma = QStringLiteral("VIV-EZ");

const QString VouEfetuar = QStringLiteral("&Vou efetuar!");
const QString JaEfetuei = QStringLiteral("&Já efetuei!");
enum RespostaRateio { RateioVouEfetuar = 0, RateioJaEfetuei = 1, RateioFechado = 2 };

// The split question: "&Vou efetuar!" or "&Já efetuei!", or the box closed.
RespostaRateio perguntaRateio(const QString& texto)
{
    Mensagem m;
    m.titulo = QStringLiteral("DIARIO TCE");
    m.texto = texto;
    m.icone = IconeMensagem::Informacao;
    m.botoes = {VouEfetuar, JaEfetuei};
    m.padrao = RateioVouEfetuar;
    m.escape = RateioFechado;   // no button: closing the box is an answer of its own
    const int r = Mensagens::mostra(m);
    return r == RateioVouEfetuar ? RateioVouEfetuar : r == RateioJaEfetuei ? RateioJaEfetuei : RateioFechado;
}

bool desejaInterromper(const QString& titulo, const QString& texto)
{
    return Mensagens::confirma(titulo, texto);
}


// Carried-over commitments whose former budget unit is not one of this year
// (the commitments payable at that fixed date).
const QString SqlRestosSemUnidade = QStringLiteral(
            "SELECT DISTINCT D.EMPRESA, CAST('EMPENHO' AS VARCHAR(60)) AS TIPO, CAST(P.NEMPG AS VARCHAR(30)) AS CHAVE, "
            "CAST(P.CODLO_ANT AS VARCHAR(30)) AS VALOR, "
            "CAST('CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL' AS VARCHAR(250)) AS ERRO, "
            "CAST('ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE' AS VARCHAR(250)) AS SOLUCAO "
            "FROM CALCULA_APAGAR('01.01.2010') A "
            "INNER JOIN DESDIS D ON D.FICHA = A.FICHA "
            "INNER JOIN DESPES P ON P.PKEMP = A.PKEMP "
            "WHERE P.CODLO_ANT NOT IN (SELECT U.CODLO FROM TABUNIDADE U) "
            "ORDER BY 1, 2");

Consulta abre(Conexao* c, const QString& sql, const QVariantMap& parametros = {})
{
    Consulta q(c);
    q.setSQL(sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        q.ParamByName(it.key()).setValue(it.value());
    q.Open();
    return q;
}

// The period of the month chosen, as bound values.
QVariantMap periodo(const ContextoSagres& ctx)
{
    return {{QStringLiteral("INI"), QDate(ctx.DtFim.year(), ctx.DtFim.month(), 1)}, {QStringLiteral("FIM"), ctx.DtFim}};
}

} // namespace

void TfrmGeraArquivoTXT::previsualiza(Relatorio& r)
{
    r.visualiza(this);
}

// "Stop": the progress and the status title reset, the buttons enabled.
void TfrmGeraArquivoTXT::para()
{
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
    if (m_executando)
        return;
    m_executando = true;
    try {
        if (executaVerificacoes()) {
            preparaMes();
            geraArquivos();
        } else {
            para();
        }
    } catch (const Excecao& e) {
        para();
        Mensagens::erro(TituloPrograma, e.texto());
    } catch (const std::exception& e) {
        para();
        Mensagens::erro(TituloPrograma, QString::fromLocal8Bit(e.what()));
    }
    m_executando = false;
    emit execucaoTerminada();
}

bool TfrmGeraArquivoTXT::executaVerificacoes()
{
    // 1. The client record; a client of Pernambuco loses the court-chart rows
    //    of two accounts, whatever the checks decide.
    {
        Consulta cli = abre(m_conexao, QStringLiteral("SELECT MEXER, EST FROM CADCLI"));
        ANO = cli.FieldByName(QStringLiteral("MEXER")).AsString();
        const QString estado = cli.FieldByName(QStringLiteral("EST")).AsString().trimmed().toUpper();
        cli.Close();
        if (estado == QLatin1String("PE"))
            m_conexao->Executa(QStringLiteral("DELETE FROM  CONPLA_TCE P WHERE  (SUBSTRING(P.BALCO FROM 1 FOR 7) IN "
                                              "('1211201','1211204'))"));
    }

    // 2. Month.
    if (cboMesSAGRES->currentIndex() < 0) {
        Mensagens::aviso(Atencao, QStringLiteral("Escolha o Mês de Referência !"));
        cboMesSAGRES->setFocus();
        return false;
    }
    // 3. Fiscal year.
    if (ctx.AnoExercicio.size() != 4) {
        Mensagens::aviso(Atencao, QStringLiteral("O Exercício (") + ctx.AnoExercicio + QStringLiteral(") não é Válido!"));
        return false;
    }
    // 4. Entity.
    if (edEmpresa->text().isEmpty()) {
        Mensagens::aviso(Atencao, QStringLiteral("Entidade Contábil, Não Pode Ficar Vázio!"));
        edEmpresa->setFocus();
        return false;
    }
    if (!verificaEmpresaDigitada())
        return false;
    // 5. Output folder, and the managing unit that names the files.
    if (!verificaPastaSaida())
        return false;
    ctx.definePeriodo(cboMesSAGRES->currentIndex() + 1, ctx.AnoExercicio);
    if (!ctx.definePrefixo(edUnidade->text(), edCaminho->text())) {
        edUnidade->setFocus();
        return false;
    }
    // 6. The court's element list (only reported when missing).
    carregaElementos();

    return verificaRestosUnidade() && verificaCadastros() && verificaRateioSemEmpenho() && verificaTotaisRateio()
           && verificaTipoEntidade() && verificaVariosCheques() && verificaCodigoSagres() && verificaOrdenadores()
           && verificaRestosExercicio() && verificaLancamentos();
}

bool TfrmGeraArquivoTXT::verificaEmpresaDigitada()
{
    bool ok = false;
    m_empresa = edEmpresa->text().trimmed().toLongLong(&ok);
    if (!ok) {
        Mensagens::aviso(Atencao, QStringLiteral("A Entidade Contábil (%1) deve conter somente números!")
                                      .arg(edEmpresa->text()));
        edEmpresa->setFocus();
        return false;
    }
    return true;
}

bool TfrmGeraArquivoTXT::verificaPastaSaida()
{
    const QString texto = edCaminho->text();
    bool existe = false;
    if (texto.endsWith(QLatin1Char('/'))) {
        ctx.CaminhoTXT = texto.left(texto.size() - 1);
        existe = !ctx.CaminhoTXT.isEmpty() && QFileInfo(ctx.CaminhoTXT).isDir();
    }
    if (!existe) {
        Mensagens::aviso(Atencao,
                         QStringLiteral("Caminho Onde Serão Salvos o Arquivos Não Existe ou Está Inacessível!"));
        edCaminho->setFocus();
        return false;
    }
    return true;
}

void TfrmGeraArquivoTXT::carregaElementos()
{
    const QString arquivo = CaminhoPorCodigo(QStringLiteral("TD")) + ElementosDespesa::nomeArquivo();
    if (!QFileInfo::exists(arquivo)) {
        cdsElemXML.descarrega();
        Mensagens::aviso(QStringLiteral("ATENÇÃO"),
                         QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\n\nArquivos "
                                        "Auxiliares (Tabdef)\n\nInstale a Atualização "));
        return;
    }
    // A list that is there but cannot be read ends the run with the reason.
    QString erro;
    if (!cdsElemXML.carrega(arquivo, &erro))
        throw Excecao(erro);
}

// 7. Carried-over commitments whose former budget unit is not one of this year.
bool TfrmGeraArquivoTXT::verificaRestosUnidade()
{
    Consulta cdsErro = abre(m_conexao, SqlRestosSemUnidade);
    if (cdsErro.IsEmpty())
        return true;
    auto r = CriaRelErro(TabelaDeConsulta(cdsErro), CabecalhoSagres::doCliente(m_conexao, ANO));
    Mensagens::texto(TituloPrograma,
                     QStringLiteral("Foi Encontrado Problemas nas Undiades Orçamentárias de Restos a Pagar!"));
    previsualiza(*r);
    return !desejaInterromper(TituloPrograma, QStringLiteral("Foi Encontrado Problemas nos Códigos de Unidades "
                                                             "Orçamentárias!, Deseja Interromper a Exportação?"));
}

// 8. Registrations: political agents, orderers, managers.
bool TfrmGeraArquivoTXT::verificaCadastros()
{
    struct Cadastro {
        const char* tabela;
        const char* mensagem;
    };
    static const Cadastro cadastros[] = {
        {"TCEPI_AGENTEPOLITICO",
         "Não foi Encontrado Nenhum Agente Político Cadastro, Cadastre-os antes de Continuar!\nAcesse o Menu "
         "\"Cadastros Auxiliares\" > \"Cadastro de Agentes Políticos\""},
        {"TCEPI_ORDENADOR",
         "Não foi Encontrado Nenhum Ordenador de Despesa Cadastro, Cadastre-os antes de Continuar!\nAcesse o Menu "
         "\"Cadastros Auxiliares\" > \"Cadastro de Ordenadores de Despesas\""},
        {"TCEPI_GESTOR",
         "Não foi Encontrado Nenhum Gestor Cadastro, Cadastre-os antes de Continuar!\nAcesse o Menu \"Cadastros "
         "Auxiliares\" > \"Cadastro de Gestores\""},
    };
    for (const Cadastro& c : cadastros) {
        Consulta q = abre(m_conexao, QStringLiteral("SELECT COUNT(*) TOT FROM ") + QString::fromLatin1(c.tabela));
        if (q.FieldByName(QStringLiteral("TOT")).AsInteger() == 0) {
            Mensagens::aviso(LancamentoInterrompido, QString::fromUtf8(c.mensagem));
            return false;
        }
    }
    return true;
}

// 9. Payments of the month without a commitment split.
bool TfrmGeraArquivoTXT::verificaRateioSemEmpenho()
{
    QVariantMap p = periodo(ctx);
    p.insert(QStringLiteral("EMPRESA"), m_empresa);
    Consulta q = abre(m_conexao,
                      QStringLiteral("SELECT ORDPAG.ORDPG,ORDPAG.ORDPGSEQ,ORDPAG.EMPRESA FROM ORDPAG LEFT JOIN "
                                     "RATEIO_PAGAMENTO RP ON RP.ORDPG=ORDPAG.ORDPG  WHERE    RP.ID IS NULL  AND "
                                     "ORDPAG.COMP='S' AND ORDPAG.EMPRESA = :EMPRESA AND ORDPAG.DTPAG>=:INI AND "
                                     "ORDPAG.DTPAG<=:FIM"),
                      p);
    if (q.IsEmpty())
        return true;
    const RespostaRateio r = perguntaRateio(QStringLiteral(
        "Foram encontrados alguns pagamentos sem especificação do empenho!\nEntre no módulo contas, no menu \"Conta "
        "Corrente\" - \"6-Ordem de pagamento\" - \"6-Efetuar Rateio dos cheques p/ empenhos\"!"));
    if (r == RateioVouEfetuar)
        return false;
    if (r == RateioJaEfetuei) {
        q.First();
        Mensagens::aviso(Atencao, QStringLiteral("Se o Rateio já foi efetuado. Então verifique um possível problema "
                                                 "com a ORDEM DE PAGAMENTO N.")
                                      + q.FieldByName(QStringLiteral("ORDPGSEQ")).AsString()
                                      + QStringLiteral(" ENTIDADE:") + q.FieldByName(QStringLiteral("EMPRESA")).AsString()
                                      + QStringLiteral("!"));
        return false;
    }
    return true;
}

// 10. Split totals that differ from the commitment's payments of the month.
bool TfrmGeraArquivoTXT::verificaTotaisRateio()
{
    Consulta q = abre(
        m_conexao,
        QStringLiteral(
            "SELECT B.PKEMP, B.NEMPG, CAST(SUM(B.VALOR) AS NUMERIC(14,2)) AS RATEIO, "
            "CAST((SELECT SUM(S.VAPAG) FROM DESSUB S WHERE S.PKEMP = B.PKEMP AND S.DTPAG >= :INI AND S.DTPAG <= :FIM) "
            "AS NUMERIC(14,2)) AS DESSUB, "
            "CAST(SUM(B.VALOR) AS NUMERIC(14,2)) - CAST((SELECT SUM(S.VAPAG) FROM DESSUB S WHERE S.PKEMP = B.PKEMP "
            "AND S.DTPAG >= :INI AND S.DTPAG <= :FIM) AS NUMERIC(14,2)) AS DIF "
            "FROM RATEIO_PAGAMENTO B "
            "WHERE B.DTLAN >= :INI AND B.DTLAN <= :FIM AND B.ITEM <> '99999' "
            "GROUP BY B.PKEMP, B.NEMPG "
            "HAVING CAST(SUM(B.VALOR) AS NUMERIC(14,2)) <> CAST((SELECT SUM(S.VAPAG) FROM DESSUB S WHERE S.PKEMP = "
            "B.PKEMP AND S.DTPAG >= :INI AND S.DTPAG <= :FIM) AS NUMERIC(14,2))"),
        periodo(ctx));
    if (q.IsEmpty())
        return true;
    const RespostaRateio r = perguntaRateio(QStringLiteral(
        "Foram encontrados alguns Empenhos com problemas no rateio de pagamento!\nEntre no módulo contas, no menu "
        "\"Conta Corrente\" - \"6-Ordem de pagamento\" - \"6-Efetuar Rateio dos cheques p/ empenhos\"!"));
    if (r == RateioVouEfetuar)
        return false;
    if (r == RateioJaEfetuei) {
        q.First();
        Mensagens::aviso(Atencao, QStringLiteral("Se o Rateio já foi efetuado. Então verifique um possível problema "
                                                 "com o empenho N. ")
                                      + q.FieldByName(QStringLiteral("NEMPG")).AsString() + QStringLiteral("!"));
    }
    return true;
}

// 11. Entity type, commitment-number format and the entity filter.
bool TfrmGeraArquivoTXT::verificaTipoEntidade()
{
    Consulta q = abre(m_conexao, QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"),
                      {{QStringLiteral("EMPRESA"), m_empresa}});
    const QString tipo = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TIPO")).AsString().trimmed();
    if (tipo.isEmpty()) {
        mensagemTipoEntidade();
        return false;
    }
    Consulta f = abre(m_conexao, QStringLiteral("SELECT COALESCE(FORMATO_EMP, 'P') AS \"FORMATO_EMP\" FROM CADCLI"));
    ctx.TipoNEMPG = f.FieldByName(QStringLiteral("FORMATO_EMP")).AsString();

    if (tipo != QLatin1String("1") || rzChEmpresa->isChecked()) {
        ctx.FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (0,%1)) ").arg(m_empresa);
    } else {
        // The city hall together with every entity that has a SAGRES code.
        Consulta e = abre(m_conexao, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE  (NOT ((TABEMPRESA.CODAUDESP "
                                                    "IS NULL) OR (TABEMPRESA.CODAUDESP = 0))) ORDER BY EMPRESA"));
        QString lista = QStringLiteral("(0");
        for (e.First(); !e.Eof(); e.Next())
            lista += QLatin1Char(',') + QString::number(e.FieldByName(QStringLiteral("EMPRESA")).AsLargeInt());
        ctx.FILTRO_EMPRESA_IN = lista + QLatin1Char(')');
        ctx.FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN ") + ctx.FILTRO_EMPRESA_IN
                             + QStringLiteral(" OR TABEMPRESA.EMPRESA IS NULL) ");
    }
    return true;
}

// 12. Payment orders paid with several cheques or accounts.
bool TfrmGeraArquivoTXT::verificaVariosCheques()
{
    Consulta cdsCheques = abre(
        m_conexao,
        QStringLiteral("SELECT C.CODLO, A.ORDPG, A.EMPRESA, A.NEMPG, A.NUMSUB, EXTRACT(YEAR FROM A.DTLAN) AS ANO, "
                       "COUNT(*) AS QTD "
                       "FROM RATEIO_PAGAMENTO A "
                       "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                       "INNER JOIN DESFOR D ON D.CODIF = A.CODIF "
                       "INNER JOIN DESDIS C ON C.FICHA = A.FICHA "
                       "INNER JOIN DESCON E ON E.CONTA = A.CONTA "
                       "INNER JOIN VINCODIGO G ON G.VINGRUPO = A.VINGRUPO AND G.VINCODIGO = A.VINCODIGO "
                       "WHERE A.DTLAN >= :INI AND A.DTLAN <= :FIM AND B.VADEM > 0 AND A.CHEQN <> 'DESCONTO' ")
            + ctx.filtroEmpresa(QStringLiteral("A")) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6 HAVING COUNT(*) > 1"),
        periodo(ctx));
    if (cdsCheques.IsEmpty())
        return true;
    auto r = CriaRelatorioCheques(TabelaDeConsulta(cdsCheques), CabecalhoSagres::doCliente(m_conexao, ANO));
    Mensagens::texto(TituloPrograma,
                     QStringLiteral("Reveja os pagamentos efetuado com vários cheque ou várias \ncontas numa mesma "
                                    "ordem de pagamento. Faça uma parcela para \ncada cheque e/ou conta "
                                    "individualmente.\n\nA seguir será demostrado um relatório com as Ordens de "
                                    "pagamentos que \nestão nessa situação"));
    previsualiza(*r);
    return !desejaInterromper(Atencao, QStringLiteral("Deseja interromper a exportação dos Arquivos ?"));
}

// 13. Entities of type 1 or 2 without a SAGRES code.
bool TfrmGeraArquivoTXT::verificaCodigoSagres()
{
    Consulta q = abre(m_conexao, QStringLiteral("select count(*) as QTD from TABEMPRESA where (TABEMPRESA.CODAUDESP is "
                                                "null) and       (TABEMPRESA.TIPO in (1, 2))"));
    if (q.FieldByName(QStringLiteral("QTD")).AsInteger() < 1)
        return true;
    Mensagens::texto(TituloPrograma,
                     QStringLiteral("Existem Entidades sem o Relacionamento com os Códigos do SAGRES \nPara Corrigir "
                                    "Acesse o Menu \"Relacionamento das Tabelas\" item \"Relacionamento das Entidades "
                                    "Contábeis (VURN - SAGRES)\""));
    return false;
}

// 14. Expense orderers starting in the month without a budget unit.
bool TfrmGeraArquivoTXT::verificaOrdenadores()
{
    Consulta q = abre(m_conexao,
                      QStringLiteral("SELECT COUNT(*) TOT FROM TCEPI_ORDENADOR O INNER JOIN TCEPI_AGENTEPOLITICO A ON "
                                     "O.CODIGO_AG = A.CODIGO WHERE     ((EXTRACT (MONTH FROM O.DTINI)) = :MES) AND "
                                     "((O.UNIDADE IS NULL) OR (O.UNIDADE = ''))"),
                      {{QStringLiteral("MES"), ctx.mes}});
    if (q.FieldByName(QStringLiteral("TOT")).AsInteger() < 1)
        return true;
    Mensagens::texto(TituloPrograma,
                     QStringLiteral("Existem Ordenadores e ou Gestores Com Preenchimento Incorreto!\nas colunas \"COD\" "
                                    "e \"UNIDADE\" devem ficar preenchidas, verifique\nPara Corrigir Acesse o Menu "
                                    "\"Cadastros Auxiliares\" itens:\n     \"Cadastro de Ordenadores de Despesas (por "
                                    "Unidade Orçamentária)\"\n     \"Cadastro de Gestores (por Unidade "
                                    "Orçamentária)\""));
    return false;
}

// 15. Carried-over payables dated in the fiscal year.
bool TfrmGeraArquivoTXT::verificaRestosExercicio()
{
    Consulta cdsRESTOS = abre(m_conexao,
                              QStringLiteral("SELECT D.EMPRESA, A.NEMPG, A.DATAE, A.VADEM, A.ANO_RESTO FROM DESPES A "
                                             "INNER JOIN DESDIS D ON D.FICHA = A.FICHA "
                                             "WHERE D.BALCO LIKE '3211%' AND EXTRACT(YEAR FROM A.DATAE) = (SELECT "
                                             "MEXER FROM CADCLI) AND A.VADEM > 0 "
                                             "ORDER BY D.EMPRESA, A.NEMPG"));
    if (cdsRESTOS.IsEmpty())
        return true;
    auto r = CriaRelRestos(TabelaDeConsulta(cdsRESTOS), CabecalhoSagres::doCliente(m_conexao, ANO));
    Mensagens::texto(TituloPrograma,
                     QStringLiteral("Existem Restos à Pagar com Data do Empenho Dentro do Exercício Atual!\nSerá "
                                    "Necessário Corrigir Essas Informações Antes de Continuar\n\nSerá Exibido a "
                                    "Seguir uma Lista com Todos Esses Empenhos Relacionados\nNão é Recomendado "
                                    "Continuar Sem Corrigir Esse Problema!"));
    previsualiza(*r);
    return !desejaInterromper(TituloPrograma,
                              QStringLiteral("Foi Encontrado Problemas nos Restos à Pagar!, Deseja Interromper a "
                                             "Exportação?"));
}

// 16. Unbalanced accounting entries of the month (as numbered by an earlier run).
bool TfrmGeraArquivoTXT::verificaLancamentos()
{
    QVariantMap p = periodo(ctx);
    p.insert(QStringLiteral("EMPRESA"), m_empresa);
    Consulta cdsINCLanc = abre(m_conexao,
                               QStringLiteral("SELECT   A.SEQ_SAGRES,   A.EVENTO,   A.CHAVE,   SUM(A.CREDI-A.DEBIT) AS "
                                              "VALOR FROM CONDIA_TCE A WHERE     (A.DATAE >= :INI AND A.DATAE <= :FIM) "
                                              "AND (A.SEQ_SAGRES IS NOT NULL) AND (A.EVENTO IS NOT NULL) AND (A.CHAVE "
                                              "IS NOT NULL) AND (A.UG = :EMPRESA) "
                                              "GROUP BY 1,2,3 "
                                              "HAVING CAST(SUM(A.CREDI-A.DEBIT) AS NUMERIC(14,2)) <> 0"),
                               p);
    if (cdsINCLanc.IsEmpty())
        return true;
    auto r = CriaRelatorioINCLanc(*TabelaDeConsulta(cdsINCLanc), CabecalhoSagres::doCliente(m_conexao, ANO));
    Mensagens::texto(TituloPrograma,
                     QStringLiteral("Existem Inconsistências nos Lançamentos Contábeis!\n\nSerá Exibido a Seguir uma "
                                    "Lista com Todos Lançamentos Relacionados\nNão é Recomendado Continuar Sem "
                                    "Corrigir Esse Problema!"));
    previsualiza(*r);
    return !desejaInterromper(TituloPrograma,
                              QStringLiteral("Foi Encontrado Problemas nos Lançamentos Contábeis!, Deseja Interromper "
                                             "a Exportação?"));
}

// Steps 17 to 22: the database writes of the month, the error log and the
// screen made ready, the choices saved.
void TfrmGeraArquivoTXT::preparaMes()
{
    if (ctx.mes == 1) {
        // January sends every allocation, bank account and chart row.
        const QVariantMap dia{{QStringLiteral("DIA"), QDate(ctx.DtFim.year(), 1, 1)}};
        m_conexao->Executa(QStringLiteral("UPDATE DESDIS SET DT_INSERIR = :DIA"), dia);
        m_conexao->Executa(QStringLiteral("UPDATE DESCON SET DT_INSERIR = :DIA"), dia);
        m_conexao->Executa(QStringLiteral("UPDATE CONPLA_VURN SET DT_INSERIR = :DIA"), dia);
    }

    reiniciaLogErros();

    definePercentualSplitter(100);
    ctx.ARQUIVOEXPORTAR = false;
    status->limpa();
    status->zeraProgresso();
    status->definePasta(edCaminho->text());
    btnVisualizar->setVisible(false);
    cdsXML_Erros->defineHouveErro(false);
    ctx.Parar = false;
    btnGeraArq->setEnabled(false);
    btnVisualizar->setEnabled(false);
    BitParar->setEnabled(true);

    m_conexao->Executa(QStringLiteral("update descon set CLASSPI = 1 where CLASSPI is null"));

    ArquivoIni ini(CaminhoTCEPEPARAM());
    ini.escreveTexto(SecaoTCEPEPARAM, QStringLiteral("CAMINHO"), edCaminho->text());
    ini.escreveTexto(SecaoTCEPEPARAM, QStringLiteral("UNIDADE"), edUnidade->text());

    ctx.zeros = QStringLiteral("000000");
    GTodos->setRange(0, TotalArquivosSagres);
    ctx.definePrefixo(edUnidade->text(), edCaminho->text());
    ctx.chINICIAL = chINICIAL->isChecked();
    ctx.chElenco = chElenco->isChecked();
    ctx.rzChEmpresa = rzChEmpresa->isChecked();
}

// The log's rows of the previous run are kept in LOG_ERROS.XML of the current
// folder; the program folder's LOG_ERROS.XML becomes the empty log of this run.
void TfrmGeraArquivoTXT::reiniciaLogErros()
{
    const QString doPrograma = PastaPrograma() + QStringLiteral("LOG_ERROS.XML");
    if (QFile::exists(doPrograma))
        QFile::remove(doPrograma);
    cdsXML_Erros->recria();
    cdsXML_Erros->cdsXML_Erros().SaveToFile(doPrograma, DataPacketFormat::XML);
}

// Steps 23 to 27: the generators and the result.
void TfrmGeraArquivoTXT::geraArquivos()
{
    QCoreApplication::processEvents();
    if (ctx.Parar) {
        Mensagens::aviso(Atencao, QStringLiteral("Operação Cancelada!!"));
        para();
        return;
    }

    GeradorSagres gerador(ctx);
    const ResultadoGeracao resultado = gerador.executa();
    if (resultado == ResultadoGeracao::Falhou) {
        para();
        Mensagens::erro(TituloPrograma, gerador.mensagemErro());
        return;
    }
    if (resultado == ResultadoGeracao::Cancelada) {
        Mensagens::erro(QStringLiteral("Gerando Arquivo"), QStringLiteral("Operação Cancelada pelo Usuário!"));
        para();
        return;
    }

    if (HouveErro()) {
        Mensagens::aviso(QStringLiteral("Resultado..."),
                         QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
        btnVisualizar->setVisible(true);
    } else if (ctx.ARQUIVOEXPORTAR) {
        Mensagens::informa(QStringLiteral("Resultado..."), QStringLiteral("Arquivos Gerados Com Sucesso!"));
    } else {
        Mensagens::aviso(QStringLiteral("Resultado"), QStringLiteral("Nenhum Arquivo para Ser Exportado!"));
    }
    if (ctx.mes == 1) {
        Mensagens::texto(QStringLiteral("Instruções"),
                         QStringLiteral("Não Esqueça de Relacionar a Conta Caixa no Sagres \ncomo Mostra a Figura a "
                                        "Seguir!"));
        TFrmHelp ajuda(this);
        MostraFormModal(&ajuda);
    }
    para();
}

void TfrmGeraArquivoTXT::btnVisualizarClick()
{
    TFrmAguarde aguarde(this);
    aguarde.show();
    QCoreApplication::processEvents();
    CabecalhoSagres cab = CabecalhoSagres::doCliente(m_conexao, ANO.isEmpty() ? ctx.AnoExercicio : ANO);
    cab.referencia = cboMesSAGRES->currentText();
    auto r = CriaRelatorioErros(*cdsXML_Erros, cab);
    aguarde.hide();
    previsualiza(*r);
}

// The carried-over commitments of pre-check 7, on demand.
void TfrmGeraArquivoTXT::BitVerificacaoClick()
{
    Consulta cdsErro = abre(m_conexao, SqlRestosSemUnidade);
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
    const QString gestor = QStringLiteral(
        " LEFT JOIN TCEPI_GESTOR G ON G.UNIDADE = %1 LEFT JOIN TCEPI_AGENTEPOLITICO AG ON AG.CODIGO = G.CODIGO_AG ");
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
        if (!primeira && codigo == anterior)
            repetidas.insert(codigo);
        anterior = codigo;
        primeira = false;
    }
    if (repetidas.isEmpty())
        return false;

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
    auto r = CriaRelUNIDADE(linhas, CabecalhoSagres::doCliente(m_conexao, ctx.AnoExercicio));
    previsualiza(*r);
    return true;
}

} // namespace vivez
