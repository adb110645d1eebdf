// The SAGRES run without widgets: checks, the month's database writes, the
// generators and the result.
//
// Codes typed by the user or read from the settings reach SQL only as bound
// values or as numbers checked here.
#include "sagres/ExecucaoSagres.h"
#include "sagres/ArquivosFornecedores.h"
#include "sagres/LeitorSagres.h"

#include "sagres/ArquivosContabeis.h"
#include "sagres/ElementosDespesa.h"
#include "sagres/GeradorSagres.h"
#include "sagres/LogErrosSagres.h"
#include "sagres/StatusSagres.h"
#include "sagres/RelatoriosSagres.h"

#include "data/Conexao.h"
#include "data/Configuracao.h"
#include "data/ListasTribunal.h"
#include "platform/ArquivoIni.h"
#include "platform/DataPacket.h"
#include "platform/Mensagens.h"
#include "platform/PastaProvisoria.h"
#include "platform/TextoAnsi.h"
#include "text/UFuncoesGerais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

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


Consulta abre(Conexao* c, const QString& sql, const QVariantMap& parametros = {})
{
    return AbreSelecaoSagres(c, {sql, parametros});
}


} // namespace

void MensagemTipoEntidade()
{
    Mensagens::aviso(LancamentoInterrompido,
                     QStringLiteral("Tipo da Entidade Não Definido!\nEntre no módulo contas, no menu \"Cadastro "
                                    "Auxiliares\" - \"14-Entidades Contábeis\" - \"TIPO DE ENTIDADE\""));
}

QString ExecucaoSagres::mensagemParcial(int naoGerados)
{
    return QStringLiteral("Arquivos Gerados Parcialmente!\n%1 dos %2 Arquivos do SAGRES Não Foram Gerados (Veja a "
                          "Lista de Arquivos).")
        .arg(naoGerados)
        .arg(TotalArquivosSagres);
}

QString ExecucaoSagres::resultadoSemErrosImpresso()
{
    const int faltam = TotalArquivosSagres - int(RegistroGeradoresSagres::todos().size());
    if (faltam == 0)
        return QStringLiteral("MSG Resultado... | Arquivos Gerados Com Sucesso!");
    return QStringLiteral("MSG Resultado... | ") + mensagemParcial(faltam).replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

QString ExecucaoSagres::sqlRestosSemUnidade()
{
    return QStringLiteral(
        "SELECT DISTINCT D.EMPRESA, CAST('EMPENHO' AS VARCHAR(60)) AS TIPO, CAST(P.NEMPG AS VARCHAR(30)) AS CHAVE, "
        "CAST(P.CODLO_ANT AS VARCHAR(30)) AS VALOR, "
        "CAST('CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL' AS VARCHAR(250)) AS ERRO, "
        "CAST('ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE' AS VARCHAR(250)) AS SOLUCAO "
        "FROM CALCULA_APAGAR(:DIA) A "
        "INNER JOIN DESDIS D ON D.FICHA = A.FICHA "
        "INNER JOIN DESPES P ON P.PKEMP = A.PKEMP "
        "WHERE P.CODLO_ANT NOT IN (SELECT U.CODLO FROM TABUNIDADE U) "
        "ORDER BY 1, 2");
}

// What was payable at 1 January of the fiscal year (the year's carried-over
// commitments).
QVariantMap ExecucaoSagres::parametrosRestosSemUnidade(const QString& ano)
{
    return {{QStringLiteral("DIA"), QDate(ano.toInt(), 1, 1)}};
}

ExecucaoSagres::ExecucaoSagres(Conexao* conexao, ContextoSagres& ctx, ElementosDespesa& elementos,
                               ElementosDespesa& subElementos, LogErrosSagres& log, ListaStatusSagres& status)
    : m_conexao(conexao), m_ctx(ctx), m_elementos(elementos), m_subElementos(subElementos), m_log(log), m_status(status)
{
    // The generators reach the database, the status list and the log through the context.
    m_ctx.conexao = m_conexao;
    m_ctx.status = &m_status;
    m_ctx.log = &m_log;
}

ExecucaoSagres::Fim ExecucaoSagres::executa(const EscolhasSagres& e)
{
    m_foco = Controle::Nenhum;
    m_naoGerados = 0;
    if (!verificaEscolhas(e))
        return Fim::Parada;
    // Data checks; every one before the first database write of the month.
    if (!(verificaRestosUnidade() && verificaCadastros() && verificaRateioSemEmpenho() && verificaTotaisRateio()
          && verificaTipoEntidade(e.somentePrefeitura) && verificaVariosCheques() && verificaCodigoSagres()
          && verificaOrdenadores() && verificaRestosExercicio() && verificaLancamentos() && verificaGeradores()))
        return Fim::Parada;
    preparaMes(e);
    return geraArquivos();
}

bool ExecucaoSagres::verificaEscolhas(const EscolhasSagres& e)
{
    // 1. The client record; a client of Pernambuco loses the court-chart rows
    //    of two accounts, whatever the checks decide.
    {
        Consulta cli = abre(m_conexao, QStringLiteral("SELECT MEXER, EST FROM CADCLI"));
        m_ano = cli.FieldByName(QStringLiteral("MEXER")).AsString();
        const QString estado = cli.FieldByName(QStringLiteral("EST")).AsString().trimmed().toUpper();
        cli.Close();
        if (estado == QLatin1String("PE"))
            m_conexao->Executa(QStringLiteral("DELETE FROM  CONPLA_TCE P WHERE  (SUBSTRING(P.BALCO FROM 1 FOR 7) IN "
                                              "('1211201','1211204'))"));
    }
    // 2. Month.
    if (e.mes < 1 || e.mes > 12) {
        Mensagens::aviso(Atencao, QStringLiteral("Escolha o Mês de Referência !"));
        return para(Controle::Mes);
    }
    // 3. Fiscal year.
    if (m_ctx.AnoExercicio.size() != 4) {
        Mensagens::aviso(Atencao, QStringLiteral("O Exercício (") + m_ctx.AnoExercicio + QStringLiteral(") não é Válido!"));
        return para(Controle::Nenhum);
    }
    // 4. Entity.
    if (e.empresa.isEmpty()) {
        Mensagens::aviso(Atencao, QStringLiteral("Entidade Contábil, Não Pode Ficar Vázio!"));
        return para(Controle::Empresa);
    }
    bool ok = false;
    m_empresa = e.empresa.trimmed().toLongLong(&ok);
    if (!ok) {
        Mensagens::aviso(Atencao, QStringLiteral("A Entidade Contábil (%1) deve conter somente números!").arg(e.empresa));
        return para(Controle::Empresa);
    }
    m_ctx.empresa = m_empresa;
    // 5. Output folder, and the managing unit that names the files.
    if (!verificaPastaSaida(e.pasta))
        return para(Controle::Caminho);
    m_ctx.definePeriodo(e.mes, m_ctx.AnoExercicio);
    if (!m_ctx.definePrefixo(e.unidade, e.pasta))
        return para(Controle::Unidade);
    m_ctx.naoExportarIniciais = e.naoExportarIniciais;
    m_ctx.elenco = e.elenco;
    m_ctx.somentePrefeitura = e.somentePrefeitura;
    // 6. The court's lists that the generators read.
    return carregaListas();
}

// The folder must exist and take files: a folder that cannot be written is
// refused now, before the month's database writes. One that exists but takes
// no file (a full disk, no permission) is named with the cause.
bool ExecucaoSagres::verificaPastaSaida(const QString& texto)
{
    // The folder is kept in TCEPEPARAM.ini, a Windows-1252 file.
    if (!TextoGravavel(texto, QStringLiteral("Salvo Arquivos em")))
        return false;
    const QString pasta = texto.endsWith(QLatin1Char('/')) ? texto.chopped(1) : QString();
    int numero = ENOENT;
    QString motivo;
    if (!pasta.isEmpty() && QFileInfo(pasta).isDir()) {
        const auto tenta = [&] {
            QTemporaryFile teste(QDir(pasta).filePath(QStringLiteral(".vivez-XXXXXX")));
            errno = 0;
            if (teste.open() && teste.write("0", 1) == 1 && teste.flush())
                return true;
            numero = errno;
            motivo = MotivoErroArquivo(numero, teste.errorString());
            return false;
        };
        if (tenta())
            return true;
        // A full disk: what a killed run left goes back first, which takes no
        // room and may free some; what of it cannot, is said.
        if (numero == ENOSPC || numero == EDQUOT) {
            const QString sobras = PoeDeVoltaSobras(pasta);
            if (!sobras.isEmpty())
                Mensagens::aviso(Atencao, sobras);
            if (tenta())
                return true;
        }
    }
    // A folder gone, or behind a path that no longer leads to it.
    if (numero == ENOENT || numero == ENOTDIR || numero == ESTALE || numero == ENOTCONN || numero == EHOSTDOWN
        || numero == EHOSTUNREACH)
        Mensagens::aviso(Atencao, QStringLiteral("Caminho Onde Serão Salvos o Arquivos Não Existe ou Está Inacessível!"));
    else
        Mensagens::aviso(Atencao, QStringLiteral("Não é Possível Gravar Arquivos no Caminho %1: %2!")
                                      .arg(texto, motivo));
    return false;
}

// Every court list a generator of the run reads is loaded now: a missing or
// unreadable list stops the run before anything is written.
bool ExecucaoSagres::carregaListas()
{
    unsigned precisa = 0;
    for (const GeradorArquivoSagres* g : RegistroGeradoresSagres::todos())
        precisa |= g->listas;
    m_ctx.cdsElemXML = &m_elementos;
    m_ctx.cdsSubElemXML = &m_subElementos;
    m_ctx.cdsReceitaOrcXML = &m_receitaOrc;
    m_ctx.cdsReceitaExtXML = &m_receitaExt;
    m_ctx.cdsDespesaExtXML = &m_despesaExt;
    // A list marked optional may be missing: its codes are then written
    // without a check.
    const struct {
        unsigned lista;
        ElementosDespesa* destino;
        QString arquivo;
        QStringList chave;
        bool opcional;
    } listas[] = {
        {ListaElementos, &m_elementos, ElementosDespesa::nomeArquivo(), {QStringLiteral("CODIGO")}, false},
        {ListaSubElementos, &m_subElementos, ArquivoSubElemDesp,
         {QStringLiteral("ELEMENTO"), QStringLiteral("SUB")}, true},
        {ListaCodigosReceitaOrc, &m_receitaOrc, ArquivoReceitaOrc, {QStringLiteral("CODIGO")}, true},
        {ListaCodigosReceitaExt, &m_receitaExt, ArquivoReceitaExt, {QStringLiteral("CODIGO")}, true},
        {ListaCodigosDespesaExt, &m_despesaExt, ArquivoDespesaExt, {QStringLiteral("CODIGO")}, true},
    };
    for (const auto& l : listas) {
        if (!(precisa & l.lista))
            continue;
        const QString arquivo = CaminhoDaLista(l.arquivo);
        if (!QFileInfo::exists(arquivo)) {
            l.destino->descarrega();
            if (l.opcional)
                continue;
            Mensagens::aviso(QStringLiteral("ATENÇÃO"),
                             QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\n\nArquivos "
                                            "Auxiliares (Tabdef)\n\nInstale a Atualização "));
            return false;
        }
        QString erro;
        if (!l.destino->carrega(arquivo, l.chave, &erro)) {
            Mensagens::erro(TituloPrograma, erro);
            return false;
        }
    }
    return true;
}

// 7. Carried-over commitments whose former budget unit is not one of this year.
bool ExecucaoSagres::verificaRestosUnidade()
{
    Consulta cdsErro = abre(m_conexao, sqlRestosSemUnidade(), parametrosRestosSemUnidade(m_ano));
    if (cdsErro.IsEmpty())
        return true;
    auto r = CriaRelErro(TabelaDeConsulta(cdsErro), CabecalhoSagres::doCliente(m_conexao, m_ano));
    Mensagens::texto(TituloPrograma,
                     QStringLiteral("Foi Encontrado Problemas nas Undiades Orçamentárias de Restos a Pagar!"));
    mostra(*r);
    return !desejaInterromper(TituloPrograma, QStringLiteral("Foi Encontrado Problemas nos Códigos de Unidades "
                                                             "Orçamentárias!, Deseja Interromper a Exportação?"));
}

// 8. Registrations: political agents, orderers, managers.
bool ExecucaoSagres::verificaCadastros()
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
bool ExecucaoSagres::verificaRateioSemEmpenho()
{
    QVariantMap p = m_ctx.parametros();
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
bool ExecucaoSagres::verificaTotaisRateio()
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
        m_ctx.parametros());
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
bool ExecucaoSagres::verificaTipoEntidade(bool somentePrefeitura)
{
    Consulta q = abre(m_conexao, QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"),
                      {{QStringLiteral("EMPRESA"), m_empresa}});
    const QString tipo = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("TIPO")).AsString().trimmed();
    if (tipo.isEmpty()) {
        MensagemTipoEntidade();
        return false;
    }
    Consulta f = abre(m_conexao, QStringLiteral("SELECT COALESCE(FORMATO_EMP, 'P') AS \"FORMATO_EMP\" FROM CADCLI"));
    m_ctx.TipoNEMPG = f.FieldByName(QStringLiteral("FORMATO_EMP")).AsString();

    if (tipo != QLatin1String("1") || somentePrefeitura) {
        m_ctx.defineEmpresas({m_empresa}, false);
    } else {
        // The city hall together with every entity that has a SAGRES code
        // (and the rows without entity).
        Consulta e = abre(m_conexao, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE  (NOT ((TABEMPRESA.CODAUDESP "
                                                    "IS NULL) OR (TABEMPRESA.CODAUDESP = 0))) ORDER BY EMPRESA"));
        QList<qlonglong> empresas;
        QString lista = QStringLiteral("(0");
        for (e.First(); !e.Eof(); e.Next()) {
            empresas << e.FieldByName(QStringLiteral("EMPRESA")).AsLargeInt();
            lista += QLatin1Char(',') + QString::number(empresas.last());
        }
        m_ctx.FILTRO_EMPRESA_IN = lista + QLatin1Char(')');
        m_ctx.defineEmpresas(empresas, true);
    }
    DefineEntidadesCadastros(m_conexao, m_ctx, tipo);
    return true;
}

// 12. Payment orders paid with several cheques or accounts.
bool ExecucaoSagres::verificaVariosCheques()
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
            + m_ctx.filtroEmpresa(QStringLiteral("A")) + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6 HAVING COUNT(*) > 1"),
        m_ctx.parametros());
    if (cdsCheques.IsEmpty())
        return true;
    auto r = CriaRelatorioCheques(TabelaDeConsulta(cdsCheques), CabecalhoSagres::doCliente(m_conexao, m_ano));
    Mensagens::texto(TituloPrograma,
                     QStringLiteral("Reveja os pagamentos efetuado com vários cheque ou várias \ncontas numa mesma "
                                    "ordem de pagamento. Faça uma parcela para \ncada cheque e/ou conta "
                                    "individualmente.\n\nA seguir será demostrado um relatório com as Ordens de "
                                    "pagamentos que \nestão nessa situação"));
    mostra(*r);
    return !desejaInterromper(Atencao, QStringLiteral("Deseja interromper a exportação dos Arquivos ?"));
}

// 13. Entities of type 1 or 2 without a SAGRES code.
bool ExecucaoSagres::verificaCodigoSagres()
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
bool ExecucaoSagres::verificaOrdenadores()
{
    Consulta q = abre(m_conexao,
                      QStringLiteral("SELECT COUNT(*) TOT FROM TCEPI_ORDENADOR O INNER JOIN TCEPI_AGENTEPOLITICO A ON "
                                     "O.CODIGO_AG = A.CODIGO WHERE     ((EXTRACT (MONTH FROM O.DTINI)) = :MES) AND "
                                     "((O.UNIDADE IS NULL) OR (O.UNIDADE = ''))"),
                      {{QStringLiteral("MES"), m_ctx.mes}});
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
bool ExecucaoSagres::verificaRestosExercicio()
{
    Consulta cdsRESTOS = abre(m_conexao,
                              QStringLiteral("SELECT D.EMPRESA, A.NEMPG, A.DATAE, A.VADEM, A.ANO_RESTO FROM DESPES A "
                                             "INNER JOIN DESDIS D ON D.FICHA = A.FICHA "
                                             "WHERE D.BALCO LIKE '3211%' AND EXTRACT(YEAR FROM A.DATAE) = (SELECT "
                                             "MEXER FROM CADCLI) AND A.VADEM > 0 "
                                             "ORDER BY D.EMPRESA, A.NEMPG"));
    if (cdsRESTOS.IsEmpty())
        return true;
    auto r = CriaRelRestos(TabelaDeConsulta(cdsRESTOS), CabecalhoSagres::doCliente(m_conexao, m_ano));
    Mensagens::texto(TituloPrograma,
                     QStringLiteral("Existem Restos à Pagar com Data do Empenho Dentro do Exercício Atual!\nSerá "
                                    "Necessário Corrigir Essas Informações Antes de Continuar\n\nSerá Exibido a "
                                    "Seguir uma Lista com Todos Esses Empenhos Relacionados\nNão é Recomendado "
                                    "Continuar Sem Corrigir Esse Problema!"));
    mostra(*r);
    return !desejaInterromper(TituloPrograma,
                              QStringLiteral("Foi Encontrado Problemas nos Restos à Pagar!, Deseja Interromper a "
                                             "Exportação?"));
}

// 16. Unbalanced accounting entries of the month (as numbered by an earlier run).
bool ExecucaoSagres::verificaLancamentos()
{
    QVariantMap p = m_ctx.parametros();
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
    auto r = CriaRelatorioINCLanc(*TabelaDeConsulta(cdsINCLanc), CabecalhoSagres::doCliente(m_conexao, m_ano));
    Mensagens::texto(TituloPrograma,
                     QStringLiteral("Existem Inconsistências nos Lançamentos Contábeis!\n\nSerá Exibido a Seguir uma "
                                    "Lista com Todos Lançamentos Relacionados\nNão é Recomendado Continuar Sem "
                                    "Corrigir Esse Problema!"));
    mostra(*r);
    return !desejaInterromper(TituloPrograma,
                              QStringLiteral("Foi Encontrado Problemas nos Lançamentos Contábeis!, Deseja Interromper "
                                             "a Exportação?"));
}

// The checks of the generators themselves (single rows where a file reads one).
bool ExecucaoSagres::verificaGeradores()
{
    for (const GeradorArquivoSagres* g : RegistroGeradoresSagres::todos())
        if (g->verifica && !g->verifica(m_ctx))
            return false;
    return true;
}

// Steps 17 to 22: the database writes of the month, the error log and the
// screen made ready, the choices saved.
void ExecucaoSagres::preparaMes(const EscolhasSagres& e)
{
    if (m_ctx.mes == 1) {
        // January sends every allocation, bank account and chart row: those
        // not yet sent in the year are stamped with 1 January. A row already
        // sent in a later month keeps its month (a January run made again
        // later in the year must not take it out of that month's files), and
        // a row already stamped is left alone.
        const QDate dia(m_ctx.DtFim.year(), 1, 1);
        const QVariantMap p{{QStringLiteral("DIA"), dia}, {QStringLiteral("FIMJAN"), QDate(dia.year(), 1, 31)}};
        // The three tables are stamped together, or none of them.
        GuardaTransacao transacao(m_conexao->banco());
        for (const char* tabela : {"DESDIS", "DESCON", "CONPLA_VURN"})
            m_conexao->Executa(QStringLiteral("UPDATE %1 SET DT_INSERIR = :DIA WHERE DT_INSERIR IS NULL OR "
                                              "(DT_INSERIR <> :DIA AND DT_INSERIR <= :FIMJAN)")
                                   .arg(QLatin1String(tabela)),
                               p);
        transacao.commit();
    }

    reiniciaLogErros();

    m_ctx.ARQUIVOEXPORTAR = false;
    m_status.limpa();
    m_status.zeraProgresso();
    m_status.definePasta(e.pasta);
    m_log.defineHouveErro(false);
    m_ctx.Parar = false;
    if (iniciaGeracao)
        iniciaGeracao();

    m_conexao->Executa(QStringLiteral("update descon set CLASSPI = 1 where CLASSPI is null"));

    // The choices not saved do not stop the run: the user is told.
    ArquivoIni ini(CaminhoTCEPEPARAM());
    if (!(ini.escreveTexto(SecaoTCEPEPARAM, QStringLiteral("CAMINHO"), e.pasta)
          && ini.escreveTexto(SecaoTCEPEPARAM, QStringLiteral("UNIDADE"), e.unidade)))
        Mensagens::erro(TituloPrograma, ini.erro());

    m_ctx.zeros = QStringLiteral("000000");
}

// The log's rows of the previous run are kept in LOG_ERROS.XML of the current
// folder; the program folder's LOG_ERROS.XML becomes the empty log of this run.
void ExecucaoSagres::reiniciaLogErros()
{
    // The empty log replaces the earlier one in one step.
    const QString doPrograma = PastaPrograma() + QStringLiteral("LOG_ERROS.XML");
    m_log.recria();
    m_log.cdsXML_Erros().SaveToFile(doPrograma, DataPacketFormat::XML);
}

// Steps 23 to 27: the generators and the result.
ExecucaoSagres::Fim ExecucaoSagres::geraArquivos()
{
    QCoreApplication::processEvents();
    if (m_ctx.Parar) {
        Mensagens::aviso(Atencao, QStringLiteral("Operação Cancelada!!"));
        return Fim::Parada;
    }

    GeradorSagres gerador(m_ctx);
    const ResultadoGeracao resultado = gerador.executa();
    m_naoGerados = gerador.naoGerados();
    // Before the run's own word, as what it found on its way.
    if (!gerador.aviso().isEmpty())
        Mensagens::aviso(Atencao, gerador.aviso());
    // The numbers go with the files: kept when the files are in the folder,
    // taken back when the run left the folder as it was.
    if (resultado == ResultadoGeracao::Concluida)
        NumeracaoLancamentos::conclui(m_ctx);
    else
        NumeracaoLancamentos::desfaz(m_ctx);
    if (resultado == ResultadoGeracao::Falhou) {
        Mensagens::erro(TituloPrograma, gerador.mensagemErro());
        return Fim::Falhou;
    }
    if (resultado == ResultadoGeracao::Cancelada) {
        Mensagens::erro(QStringLiteral("Gerando Arquivo"), QStringLiteral("Operação Cancelada pelo Usuário!"));
        return Fim::Cancelada;
    }

    if (m_log.HouveErro()) {
        Mensagens::aviso(QStringLiteral("Resultado..."),
                         QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"));
    } else if (m_naoGerados > 0) {
        // Files of the catalogue that this version does not write yet: the
        // sending is not complete, whatever the others hold.
        Mensagens::aviso(QStringLiteral("Resultado..."), mensagemParcial(m_naoGerados));
    } else if (m_ctx.ARQUIVOEXPORTAR) {
        Mensagens::informa(QStringLiteral("Resultado..."), QStringLiteral("Arquivos Gerados Com Sucesso!"));
    } else {
        Mensagens::aviso(QStringLiteral("Resultado"), QStringLiteral("Nenhum Arquivo para Ser Exportado!"));
    }
    if (m_ctx.mes == 1) {
        Mensagens::texto(QStringLiteral("Instruções"),
                         QStringLiteral("Não Esqueça de Relacionar a Conta Caixa no Sagres \ncomo Mostra a Figura a "
                                        "Seguir!"));
        if (mostraAjudaCaixa)
            mostraAjudaCaixa();
    }
    return Fim::Concluida;
}

} // namespace vivez
