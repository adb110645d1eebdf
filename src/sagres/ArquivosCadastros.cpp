// Files 38 to 43: the court registrations kept by this module (political
// agents, expense orderers, managers, the technical person responsible) and
// the month's transfers received and granted between entities. Each file is
// one unit (its selection, its checks, its records), registered below with
// its catalogue number. All six are written every month.
#include "registrations/ValidaDocumento.h"
#include "sagres/GeradorSagres.h"
#include "text/UFuncoesTexto.h"

namespace vivez {

namespace {

// Pairs the SQL with the context's parameter set as the only bindings, so a query can use names
// such as :MES or :INI without binding them itself; a caller adds any extra binding to the
// returned selection afterwards, as the transfers do with :UNIDADE.
SelecaoSagres selecao(const ContextoSagres& ctx, const QString& sql)
{
    return {sql, ctx.parametros()};
}

bool tipoPessoaInvalido(const QString& tipo)
{
    // The value is trimmed before the test. For example, " 6 " becomes "6" and is refused, "" or "
    // " becomes empty and is refused, and "1" passes.
    const QString t = tipo.trimmed();
    return t.isEmpty() || t == QLatin1String("6");
}

// ---- 38. AgentePolitico.txt --------------------------------------------------

struct AgentePolitico {
    // Returns exactly one selection, which gera takes with front(). Adding a second selection here
    // would leave it unread by gera.
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // The agents registered in a month of the reference month's number,
        // whatever the year.
        return {selecao(ctx, QStringLiteral(
            "SELECT CODIGO, CPF, RG, ORGAO, NOME, MUNICIPIO, UF, EMAIL, TIPO FROM TCEPI_AGENTEPOLITICO "
            "WHERE EXTRACT(MONTH FROM DATA) = :MES ORDER BY CODIGO"))};
    }
    // Each agent row is checked, and any failed check is logged. The record is written anyway, so
    // an error never drops a row from the file.
    static void gera(ArquivoSagres& arq)
    {
        const QString tipoLog = QStringLiteral("AGENTE POLITICO");
        const QString solucao = QStringLiteral("INFORME NESSE MODULO CADASTRO AUXILIARES MENU AGENTES POLITICOS");
        LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
        // Outside January an empty selection ends the file with nothing logged and nothing else
        // called. Only January reports the missing agents and calls semInformacao.
        if (linha.vazio()) {
            // An empty month is normal, but January must send the agents.
            if (arq.ctx().janeiro()) {
                arq.erro(38, tipoLog, QString(),
                         QStringLiteral("NENHUM AGENTE POLITICO CADASTRADO OU DATA NÃO INFORMADA!"), solucao);
                arq.semInformacao();
            }
            return;
        }
        // The lambda captures linha by reference, so each texto call reads whichever row porLinha
        // is on at that moment.
        arq.porLinha(linha, [&] {
            const QString cpf = linha.texto("CPF");
            // Every failed check logs its own error under file 38 with the row's untrimmed CPF.
            // One row can therefore produce several errors.
            auto erro = [&](const char* texto) { arq.erro(38, tipoLog, cpf, QString::fromUtf8(texto), solucao); };
            if (tipoPessoaInvalido(linha.texto("TIPO")))
                erro("TIPO INVÁLIDO OU NÃO INFORMADO");
            if (linha.texto("EMAIL").trimmed().isEmpty())
                erro("EMAIL NO CADASTRO INVALIDA");
            // The CPF is validated as typed, only trimmed. The record below writes SoNumeros of it
            // instead, so punctuation is checked here but not written.
            if (!ValidaCPF(cpf.trimmed()))
                erro("CPF AGENTE POLITICO INVALIDO");
            if (linha.texto("RG").trimmed().isEmpty())
                erro("RG NO CADASTRO INVALIDA");
            if (linha.texto("ORGAO").trimmed().isEmpty())
                erro("ORGAO EXPEDITOR NO CADASTRO INVALIDA");
            RegistroSagres r;
            // The chain fixes the column layout: CPF 11, RG 11, issuing body 10, name 60,
            // municipality 60, UF 2, e-mail 50 and type 1, which is 205 positions between the two
            // zeros calls. Reordering or resizing a field shifts every later column.
            r.zeros()
                .codigo(SoNumeros(cpf), 11)
                .codigo(linha.texto("RG"), 11)
                .texto(linha.texto("ORGAO"), 10)
                .texto(linha.texto("NOME"), 60)
                .texto(linha.texto("MUNICIPIO"), 60)
                .texto(linha.texto("UF"), 2)
                .texto(linha.texto("EMAIL"), 50)
                .branco(linha.texto("TIPO"), 1)
                .zeros();
            arq.escreve(r);
        });
    }
};

// ---- 39. Ordenador.txt and 40. Gestor.txt ------------------------------------

// The terms of `tabela` (alias X) starting or ending in a month of the
// reference month's number, in the units of the entities: the units of
// ordinary allocations, the former units of commitments and those of the
// carried-over payables still payable at the start of the month.
SelecaoSagres selecaoMandatos(const ContextoSagres& ctx, const QString& tabela)
{
    // The CASE takes the first match. A term that both starts and ends in a month of this number
    // is typed '1', and one that does neither would be NULL, but the month condition added in
    // every branch keeps such rows out.
    const QString colunas = QStringLiteral(
        "SELECT DISTINCT X.UNIDADE, A.CPF, X.DTINI AS DATA, "
        "CASE WHEN EXTRACT(MONTH FROM X.DTINI) = :MES THEN '1' "
        "WHEN EXTRACT(MONTH FROM X.DTFIM) = :MES THEN '2' END AS TIPO ");
    // The template takes the term table as %1 and the column holding the unit as %2. The first
    // branch joins on T.CODLO, the other two on P.CODLO_ANT.
    const QString mandato = QStringLiteral(
        "INNER JOIN %1 X ON X.UNIDADE = %2 "
        "INNER JOIN TCEPI_AGENTEPOLITICO A ON A.CODIGO = X.CODIGO_AG ");
    const QString mes = QStringLiteral(
        "AND (EXTRACT(MONTH FROM X.DTINI) = :MES OR EXTRACT(MONTH FROM X.DTFIM) = :MES) ");
    // The same entity filter, on alias D, is appended to all three branches. A filter that named
    // another alias would fail in some branch.
    const QString filtro = ctx.filtroCadastros(QStringLiteral("D"));
    // UNION also removes rows repeated across branches, so a term reached both through an
    // allocation and through a commitment is sent once. The rows are ordered by unit, CPF and
    // start date, the first three columns.
    return selecao(ctx,
        colunas + QStringLiteral(
            "FROM TABUNIDADE T "
            "INNER JOIN DESDIS D ON D.CODLO = T.CODLO "
            "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA ")
            + mandato.arg(tabela, QStringLiteral("T.CODLO"))
            + QStringLiteral("WHERE (D.EXTRA = 'N') AND (T.CODLO IS NOT NULL AND T.CODLO <> '') ") + mes + filtro
            + QStringLiteral("UNION ") + colunas
            + QStringLiteral(
                "FROM DESPES P "
                "INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
                "INNER JOIN DESDIS D ON D.FICHA = P.FICHA "
                "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA ")
            + mandato.arg(tabela, QStringLiteral("P.CODLO_ANT"))
            + QStringLiteral("WHERE (E.EMPRESA IS NOT NULL) AND (P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> '') ")
            + mes + filtro
            + QStringLiteral("UNION ") + colunas
            + QStringLiteral(
                "FROM CALCULA_APAGAR(:INI) C "
                "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
                "INNER JOIN DESPES P ON P.PKEMP = C.PKEMP "
                "INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT "
                "INNER JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA ")
            + mandato.arg(tabela, QStringLiteral("P.CODLO_ANT"))
            + QStringLiteral("WHERE (D.BALCO LIKE '3211%') AND (C.VADEM > 0) "
                             "AND (P.CODLO_ANT IS NOT NULL AND P.CODLO_ANT <> '') ")
            + mes + filtro + QStringLiteral("ORDER BY 1, 2, 3"));
}

struct Ordenador {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        return {selecaoMandatos(ctx, QStringLiteral("TCEPI_ORDENADOR"))};
    }
    // Nothing is checked and no empty-month case exists here. A month without terms gives a file
    // with no records and no call to semInformacao.
    static void gera(ArquivoSagres& arq)
    {
        LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
        arq.porLinha(linha, [&] {
            RegistroSagres r;
            // Order: CPF, unit, date, type. Gestor writes the same four values with the unit last,
            // so the two layouts must not be merged even though they share one selection.
            r.zeros()
                .codigo(SoNumeros(linha.texto("CPF")), 11)
                .zerosEsquerda(linha.texto("UNIDADE"), 10)
                .data(linha.data("DATA"))
                .branco(linha.texto("TIPO"), 1)
                .zeros();
            arq.escreve(r);
        });
    }
};

struct Gestor {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        return {selecaoMandatos(ctx, QStringLiteral("TCEPI_GESTOR"))};
    }
    static void gera(ArquivoSagres& arq)
    {
        LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
        arq.porLinha(linha, [&] {
            RegistroSagres r;
            // Order: CPF, date, type and then the unit. This differs from Ordenador.
            r.zeros()
                .codigo(SoNumeros(linha.texto("CPF")), 11)
                .data(linha.data("DATA"))
                .branco(linha.texto("TIPO"), 1)
                .zerosEsquerda(linha.texto("UNIDADE"), 10)
                .zeros();
            arq.escreve(r);
        });
    }
};

// ---- 41. TecnicoResponsavel.txt ----------------------------------------------

// The software house that supplies the system, as the court registers it.
const QString CasaSoftware = QStringLiteral("VIV-EZ SISTEMAS DE GESTAO PUBLICA LTDA");

struct TecnicoResponsavel {
    // A NULL in ATIVO counts as active as well as 'S'. Any other value leaves the technician out.
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // The active technicians: the registration form stores 'N' for a
        // deactivated one.
        return {selecao(ctx, QStringLiteral(
            "SELECT CPF, CRC, NOME, TIPO, RAZAO, CNPJ, DDDFONE, FONE, CELULAR, EMAIL, ENDERECO, NUMERO, "
            "COMPLEMENTO, BAIRRO, MUNICIPIO, ESTADO, CEP FROM TCEPI_RESPOSANVEL "
            "WHERE ATIVO IS NULL OR ATIVO = 'S' ORDER BY CODIGO"))};
    }
    static void gera(ArquivoSagres& arq)
    {
        const QString tipoLog = QStringLiteral("TÉCNICO RESPONSÁVEL");
        const QString solucao =
            QStringLiteral("INFORME NESSE MODULO CADASTRO AUXILIARES MENU CADASTRO DO TÉCNICO RESPONSÁVEL");
        // The handling matches the agents: an empty selection is reported only in January, under
        // file 41.
        LeitorSagres linha = arq.seleciona(selecoes(arq.ctx()).front());
        if (linha.vazio()) {
            if (arq.ctx().janeiro()) {
                arq.erro(41, tipoLog, QString(), QStringLiteral("NENHUM TÉCNICO RESPONSÁVEL CADASTRADO!"), solucao);
                arq.semInformacao();
            }
            return;
        }
        arq.porLinha(linha, [&] {
            const QString cpf = linha.texto("CPF");
            auto erro = [&](const char* texto) { arq.erro(41, tipoLog, cpf, QString::fromUtf8(texto), solucao); };
            if (!ValidaCPF(cpf.trimmed()))
                erro("CPF DO TÉCNICO INVALIDO");
            if (tipoPessoaInvalido(linha.texto("TIPO")))
                erro("TIPO INVÁLIDO OU NÃO INFORMADO");
            if (linha.texto("EMAIL").trimmed().isEmpty())
                erro("EMAIL NO CADASTRO INVALIDA");
            RegistroSagres r;
            // The software-house name fills the same 70 positions on every row, whatever the
            // registration says. The chain totals 508 positions between the zeros calls. CEP,
            // phone, CNPJ and CRC go through codigo, while the address parts go through texto.
            r.zeros()
                .codigo(SoNumeros(cpf), 11)
                .texto(linha.texto("NOME"), 60)
                .texto(linha.texto("RAZAO"), 70)
                .fixo(CasaSoftware, 70)
                .texto(linha.texto("EMAIL"), 50)
                .texto(linha.texto("ENDERECO"), 50)
                .texto(linha.texto("NUMERO"), 4)
                .texto(linha.texto("COMPLEMENTO"), 50)
                .texto(linha.texto("BAIRRO"), 30)
                .texto(linha.texto("MUNICIPIO"), 60)
                .texto(linha.texto("ESTADO"), 2)
                .codigo(linha.texto("CEP"), 8)
                .codigo(linha.texto("DDDFONE"), 2)
                .codigo(linha.texto("FONE"), 8)
                .codigo(linha.texto("CELULAR"), 8)
                .codigo(linha.texto("CNPJ"), 14)
                .codigo(linha.texto("CRC"), 10)
                .branco(linha.texto("TIPO"), 1)
                .zeros();
            arq.escreve(r);
        });
    }
};

// ---- 42. TransferenciaRecebida.txt and 43. TransferenciaConcedida.txt --------

// The month's transfers of the managing unit (its SAGRES code, :UNIDADE) as
// the receiving (`recebida`) or the transferring entity, by the other entity,
// type and source. Type "1" when the other entity is of type 2, else "4" for a
// negative transfer and "5" for a positive one.
SelecaoSagres selecaoTransferencias(const ContextoSagres& ctx, bool recebida)
{
    // Swapping the aliases makes %1 always the managing unit and %2 the other entity. A received
    // transfer has the unit as destination D and is matched on its destination account; a granted
    // one has it as origin O and uses the origin account.
    const QString propria = recebida ? QStringLiteral("D") : QStringLiteral("O");
    const QString outra = recebida ? QStringLiteral("O") : QStringLiteral("D");
    // TIPO is computed per transfer before the SUM, so the sign splits the groups. For example,
    // -100 and +300 between the same pair give two rows, '4' with -100 and '5' with 300. When the
    // other entity's type is '2', both fall under '1' and sum to 200. The LEFT JOIN keeps a
    // transfer whose link has no code, with VINCODIGO_TCE NULL.
    SelecaoSagres s = selecao(ctx, QStringLiteral(
        "SELECT %1.CODAUDESP AS ENT_A, %2.CODAUDESP AS ENT_B, "
        "CASE WHEN TRIM(%2.TIPO) = '2' THEN '1' WHEN T.VALOR < 0 THEN '4' ELSE '5' END AS TIPO, "
        "V.VINCODIGO_TCE, SUM(T.VALOR) AS VALOR "
        "FROM TRANSFENTIDADE T "
        "INNER JOIN TABEMPRESA O ON O.EMPRESA = T.ENTIDADEORIGEM "
        "INNER JOIN TABEMPRESA D ON D.EMPRESA = T.ENTIDADEDESTINO "
        "INNER JOIN DESCON C ON C.CONTA = T.%3 "
        "LEFT JOIN VINCODIGO V ON V.VINGRUPO = C.VINGRUPO AND V.VINCODIGO = C.VINCODIGO "
        "WHERE (%1.CODAUDESP = :UNIDADE) AND (T.DTLAN >= :INI AND T.DTLAN <= :FIM) "
        "GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4")
        .arg(propria, outra, recebida ? QStringLiteral("CONTADESTINO") : QStringLiteral("CONTAORIGEM")));
    // QString::toLongLong gives 0 for text that is not a number. temUnidade only rules out a blank
    // unit.
    s.parametros.insert(QStringLiteral("UNIDADE"), ctx.unidade.trimmed().toLongLong());
    return s;
}

// The managing unit is a number (the run refuses any other text); without one
// there is no transfer to send.
bool temUnidade(const ContextoSagres& ctx)
{
    // Only blankness is tested here. Selection and generation both depend on this, so the two stay
    // in step.
    return !ctx.unidade.trimmed().isEmpty();
}

void geraTransferencias(ArquivoSagres& arq, bool recebida)
{
    // Without a unit the file is marked as having no information in every month, unlike the
    // registrations, which do so only in January.
    if (!temUnidade(arq.ctx())) {
        arq.semInformacao();
        return;
    }
    // Builds the same selection that selecoes returns for this direction. Changing one without the
    // other would make the list of selections disagree with what is run.
    LeitorSagres linha = arq.seleciona(selecaoTransferencias(arq.ctx(), recebida));
    arq.porLinha(linha, [&] {
        // Received: the managing unit first; granted: the managing unit first too,
        // as the transferring entity.
        RegistroSagres r;
        // Layout: managing unit 6, other entity 6, type 1, summed value 16 and link code 2.
        r.zeros()
            .codigo(linha.texto("ENT_A"), 6)
            .codigo(linha.texto("ENT_B"), 6)
            .branco(linha.texto("TIPO"), 1)
            .valor(linha.dinheiro("VALOR"), 16)
            .codigo(linha.texto("VINCODIGO_TCE"), 2)
            .zeros();
        arq.escreve(r);
    });
}

struct TransferenciaRecebida {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // Returns an empty list when there is no unit, matching gera, which then runs no query.
        return temUnidade(ctx) ? QList<SelecaoSagres>{selecaoTransferencias(ctx, true)} : QList<SelecaoSagres>{};
    }
    static void gera(ArquivoSagres& arq) { geraTransferencias(arq, true); }
};

struct TransferenciaConcedida {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        return temUnidade(ctx) ? QList<SelecaoSagres>{selecaoTransferencias(ctx, false)} : QList<SelecaoSagres>{};
    }
    static void gera(ArquivoSagres& arq) { geraTransferencias(arq, false); }
};

// Each constant is built during static initialization and hands the catalogue number, generator
// and selections to RegistraGeradorSagres. A unit left out of this list is never generated.
const RegistraGeradorSagres arquivo38({38, &AgentePolitico::gera, &AgentePolitico::selecoes});
const RegistraGeradorSagres arquivo39({39, &Ordenador::gera, &Ordenador::selecoes});
const RegistraGeradorSagres arquivo40({40, &Gestor::gera, &Gestor::selecoes});
const RegistraGeradorSagres arquivo41({41, &TecnicoResponsavel::gera, &TecnicoResponsavel::selecoes});
const RegistraGeradorSagres arquivo42({42, &TransferenciaRecebida::gera, &TransferenciaRecebida::selecoes});
const RegistraGeradorSagres arquivo43({43, &TransferenciaConcedida::gera, &TransferenciaConcedida::selecoes});

} // namespace

} // namespace vivez
