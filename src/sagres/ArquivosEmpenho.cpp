// Files 14 to 17: the month's commitments, their annulments and
// reinforcements, and the liquidations. Each file is one unit (its selection,
// its checks, its records), registered below with its catalogue number.
//
// What a row needs of other rows (the first history of its commitment number,
// the orderer of its unit, the number of the commitment it annuls or
// reinforces) comes from joins of the one selection.
#include "sagres/ArquivosEmpenho.h"

#include "sagres/ElementosDespesa.h"
#include "sagres/GeradorSagres.h"
#include "text/UFuncoesTexto.h"

namespace vivez {

// ---- Rules of the commitment record -----------------------------------------

QString ModalidadeLicitacao(const QString& licit)
{
    // The table is searched in its order and the first word found wins, so the modality code
    // depends on which word appears in the text, not on the codes themselves.
    static const struct {
        const char* palavra;
        const char* codigo;
    } modalidades[] = {
        {"PREG", "0"},     {"CONCORR", "1"}, {"TOMADA", "2"},   {"CONVITE", "3"},
        {"CONCURSO", "4"}, {"LEIL", "5"},    {"DISPENSA", "6"}, {"INEXI", "8"},
    };
    // QString::contains is case-sensitive here, so only upper-case words match; for example,
    // "PREGAO PRESENCIAL 12/2020" gives "0".
    for (const auto& m : modalidades)
        if (licit.contains(QLatin1String(m.palavra)))
            return QString::fromLatin1(m.codigo);
    // Text with none of the words, empty text included, falls to "9"; NumeroLicitacao then sends
    // no bidding number for it.
    return QStringLiteral("9");
}

// Turns the bidding's number into nine digits, with the year after the part before the slash, and
// sends nothing for modality "9" (no modality found) or "6" (DISPENSA).
QString NumeroLicitacao(const QString& numlic, const QString& modalidade)
{
    // Both of these modalities return an empty number, whatever numlic holds.
    if (modalidade == QLatin1String("9") || modalidade == QLatin1String("6"))
        return QString();
    QString numero;
    // Only the first slash counts: the text after it is the year, and the text before it is the
    // number.
    const qsizetype barra = numlic.indexOf(QLatin1Char('/'));
    // An empty numlic stays empty up to FormataCodigo.
    if (numlic.isEmpty()) {
        numero = numlic;
    } else if (barra < 0) {
        // With no slash, the whole text is padded to nine by ZerosEsquerda, for example "123".
        numero = ZerosEsquerda(numlic, 9);
    } else {
        // The year is at most ten characters after the slash, trimmed, and the number part keeps
        // at most the last five characters before the slash: "1234567/2020" gives "34567" and
        // "2020".
        const QString ano = numlic.mid(barra + 1, 10).trimmed();
        const QString parte = numlic.left(barra).right(5);
        // A full year is exactly four characters, all digits. For "45/2019" the part and year join
        // as "452019" before padding.
        const bool anoCompleto = ano.size() == 4 && SoNumeros(ano) == ano;
        // Two-digit years are widened. "45/19" starts with '1' and becomes "45"+"20"+"19". "45/98"
        // starts with '9' and becomes "45"+"19"+"98". Any other year, such as "45/5", keeps only
        // the part "45", without a year.
        if (anoCompleto)
            numero = ZerosEsquerda(parte + ano, 9);
        else if (ano.startsWith(QLatin1Char('0')) || ano.startsWith(QLatin1Char('1')))
            numero = ZerosEsquerda(parte + QStringLiteral("20") + ano, 9);
        else if (ano.startsWith(QLatin1Char('9')))
            numero = ZerosEsquerda(parte + QStringLiteral("19") + ano, 9);
        else
            numero = parte;
    }
    // Every non-empty result, and an empty one, goes through FormataCodigo at width 9.
    return FormataCodigo(numero, 9);
}

// Maps the commitment kind after trimming, case-sensitive: OR and AD give "1", ES and RD give "2",
// GL gives "3". Any other code gives an empty field.
QString TipoEmpenho(const QString& tpem)
{
    const QString t = tpem.trimmed();
    if (t == QLatin1String("OR") || t == QLatin1String("AD"))
        return QStringLiteral("1");
    if (t == QLatin1String("ES") || t == QLatin1String("RD"))
        return QStringLiteral("2");
    if (t == QLatin1String("GL"))
        return QStringLiteral("3");
    return QString();
}

// Gives the creditor's 14-character document. For any other creditor it also reports through
// semDocumento, which may be null, whether the registry number was missing.
QString DocumentoCredor(const QString& classificacao, const QString& insmf, const QString& codif, int exercicio,
                        bool* semDocumento)
{
    // Payroll: the creditors are the servants themselves.
    static const QStringList folha = {
        QStringLiteral("3.1.90.01"), QStringLiteral("3.1.90.03"), QStringLiteral("3.1.90.04"),
        QStringLiteral("3.1.90.05"), QStringLiteral("3.1.90.08"), QStringLiteral("3.1.90.09"),
        QStringLiteral("3.1.90.11"), QStringLiteral("3.1.90.16"), QStringLiteral("3.1.90.91"),
        QStringLiteral("3.1.90.92"),
    };
    // The flag is cleared first, so a payroll call leaves it false too.
    if (semDocumento)
        *semDocumento = false;
    if (folha.contains(classificacao))
        return QString(14, QLatin1Char('0'));
    // LimpaTexto only decides whether insmf counts as given. The document itself keeps just the
    // digits of insmf, or of codif when insmf is empty.
    const bool temDocumento = !LimpaTexto(insmf).isEmpty();
    QString documento = FormataCodigo(SoNumeros(temDocumento ? insmf : codif), 14);
    // From 2011 on, a missing insmf keeps the codif digits and raises the flag. Before 2011
    // (AnoExercicio that toInt cannot read gives 0) it becomes fourteen nines with no flag.
    if (exercicio >= 2011) {
        if (semDocumento)
            *semDocumento = !temDocumento;
    } else if (!temDocumento) {
        documento = QString(14, QLatin1Char('9'));
    }
    return documento;
}

namespace {

SelecaoSagres selecao(const ContextoSagres& ctx, const QString& sql)
{
    return {sql, ctx.parametros()};
}

// The history of the first row (lowest key) of each commitment number and
// allocation, joined as H to the rows of A.
QString primeiroHistorico(const QString& a)
{
    // The derived table scans all of DESPES, with no date or entity filter, so the history may
    // come from a row outside the month. The trailing space is needed because callers place the
    // join text straight before the next clause. LEFT JOIN keeps rows with no history, giving a
    // null PRODU.
    return QStringLiteral(
               "LEFT JOIN (SELECT F.NEMPG, F.FICHA, MIN(F.PKEMP) AS PKEMP FROM DESPES F GROUP BY F.NEMPG, F.FICHA) HF "
               "ON HF.NEMPG = %1.NEMPG AND HF.FICHA = %1.FICHA "
               "LEFT JOIN DESPES H ON H.PKEMP = HF.PKEMP ")
        .arg(a);
}

// "EMPENHO: 12 - UNIDADE: 02001": the commitment number alone would merge the
// faults of equal numbers of two entities.
QString chaveEmpenho(const QString& nempg, const QString& unidade)
{
    // Example: nempg "12" and unit "02001" give "12 - UNIDADE: 02001".
    return nempg + QStringLiteral(" - UNIDADE: ") + unidade;
}

// ---- 14. Empenhos.txt --------------------------------------------------------

struct Empenhos {
    // Only positive amounts within the period and non-extra allocations are taken, so annulments
    // are left to file 15. The inner joins drop any commitment that lacks a creditor, a link row
    // or an action row. E.TIPO values other than 1 to 4 leave TIPO_ACAO null.
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // Only 'S' marks a reinforcement (file 16); 'N', empty or null is an
        // ordinary commitment. The orderer is the first of the unit's orderers.
        return {selecao(ctx, QStringLiteral(
            "SELECT DISTINCT B.CODLO AS UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.PROJATIV, "
            "A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, A.LICIT, A.NEMPG, A.TPEM, A.DATAE, "
            "A.VADEM, B.ELEMENTO AS ELEMENTO_DOTACAO, COALESCE(A.PROCLIC, '') AS NUMLIC, C.INSMF, C.CODIF, "
            "V.VINCODIGO_TCE, "
            "CASE WHEN E.TIPO = '1' THEN '1' WHEN E.TIPO = '2' THEN '2' "
            "WHEN E.TIPO IN ('3', '4') THEN '9' END AS TIPO_ACAO, "
            "H.PRODU, G.CPF AS AG_CPF "
            "FROM DESPES A "
            "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
            "INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
            "INNER JOIN VINCODIGO V ON V.VINGRUPO = A.VINGRUPO AND V.VINCODIGO = A.VINCODIGO "
            "INNER JOIN TABPROJATIV E ON E.PROJATIV = B.PROJATIV "
            "LEFT JOIN CADOBRA O ON O.SEQUENCIAL = A.CODOBRA "
            "%1"
            "LEFT JOIN (SELECT R.UNIDADE, MIN(R.CODIGO) AS CODIGO FROM TCEPI_ORDENADOR R "
            "INNER JOIN TCEPI_AGENTEPOLITICO P ON P.CODIGO = R.CODIGO_AG GROUP BY R.UNIDADE) PO "
            "ON PO.UNIDADE = B.CODLO "
            "LEFT JOIN TCEPI_ORDENADOR OD ON OD.CODIGO = PO.CODIGO "
            "LEFT JOIN TCEPI_AGENTEPOLITICO G ON G.CODIGO = OD.CODIGO_AG "
            "WHERE (A.VADEM > 0) AND (COALESCE(A.REFORCO, '') <> 'S') AND (B.EXTRA = 'N') %2 "
            "AND (A.DATAE >= :INI AND A.DATAE <= :FIM) "
            "ORDER BY A.NEMPG, B.CODLO, A.DATAE")
                                 .arg(primeiroHistorico(QStringLiteral("A")), ctx.filtroEmpresa(QStringLiteral("B"))))};
    }
    static void gera(ArquivoSagres& arq);
};

// Runs the numbered checks on each row and then writes its record. No check returns from the
// lambda, so a row with faults is still written, with the corrected or defaulted values.
void Empenhos::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    LeitorSagres linha = arq.seleciona(selecoes(ctx).front());
    const int exercicio = ctx.AnoExercicio.toInt();
    // When a list is absent or not loaded, its pointer is null and checks 1 and 9 are skipped.
    const ElementosDespesa* elementos = ctx.cdsElemXML && ctx.cdsElemXML->carregada() ? ctx.cdsElemXML : nullptr;
    const ElementosDespesa* subElementos =
        ctx.cdsSubElemXML && ctx.cdsSubElemXML->carregada() ? ctx.cdsSubElemXML : nullptr;
    const QString tipo = QStringLiteral("EMPENHOS");
    const QString corrigeEmpenho = QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\", 1-EMPENHOS");
    arq.porLinha(linha, [&] {
        const QString unidade = linha.texto("UNIDADE");
        const QString nempg = linha.texto("NEMPG");
        const QString elemento = linha.texto("ELEMENTO");
        const QString classificacao = linha.texto("CATEGORIA") + QLatin1Char('.') + linha.texto("GRUPO")
                                      + QLatin1Char('.') + linha.texto("MODALIDADE") + QLatin1Char('.') + elemento;
        const QString empenho = QStringLiteral("EMPENHO: ") + chaveEmpenho(nempg, unidade);

        // 1. The element must be one of the court's.
        const QString elementoLimpo = elemento.trimmed();
        // An empty element is never checked, so only a non-empty one missing from the list is
        // reported.
        if (elementos && !elementoLimpo.isEmpty() && !elementos->contem(elementoLimpo))
            arq.erro(14, tipo, empenho + QStringLiteral(" - ELEMENTO: ") + elementoLimpo,
                     QStringLiteral("ELEMENTO DE DESPESA INVÁLIDO"),
                     QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", ALTERE E CORRIJA O "
                                    "ELEMENTO DE DESPESA"));

        // 2. The allocation's element.
        QString elementoDotacao = linha.texto("ELEMENTO_DOTACAO").trimmed();
        // An empty or "00" allocation element is sent as "99".
        if (elementoDotacao.isEmpty() || elementoDotacao == QLatin1String("00"))
            elementoDotacao = QStringLiteral("99");

        // 3. The creditor's document.
        const QString codif = linha.texto("CODIF");
        bool semDocumento = false;
        const QString documento =
            DocumentoCredor(classificacao, linha.texto("INSMF"), codif, exercicio, &semDocumento);
        if (semDocumento)
            arq.erro(14, tipo, codif, QStringLiteral("CPF/CNPJ DO CREDOR INVALIDO"),
                     QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES"));

        // 4. The unit's expense orderer.
        const QString cpf = SoNumeros(linha.texto("AG_CPF"));
        // The CPF comes from the first orderer (lowest code) of the unit. When it is empty, the
        // record still writes an empty CPF field.
        if (cpf.isEmpty())
            arq.erro(14, tipo, unidade, QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA"),
                     QStringLiteral("INFORME NESSE MÓDULO NO MENU \"CADASTROS AUXILIARES\"> \"CADASTRO DE "
                                    "ORDENADORES DE DESPESA\""));

        // 5. The court's source of the commitment's link.
        const QString vinculoTce = linha.texto("VINCODIGO_TCE");
        // A link code with no digits at all is reported, but it is still written as read.
        if (SoNumeros(vinculoTce).isEmpty())
            arq.erro(14, tipo, empenho + QStringLiteral(" - VINCULO"),
                     QStringLiteral("RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS"),
                     QStringLiteral("INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> "
                                    "\"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\""));

        // 6. Bidding modality and number.
        const QString modalidade = ModalidadeLicitacao(linha.texto("LICIT"));
        // The modality must be worked out first, because "6" and "9" blank the bidding number.
        const QString licitacao = NumeroLicitacao(linha.texto("NUMLIC"), modalidade);

        // 8. History.
        QString historico = LimpaTexto(RemoveQuebraLinha(linha.texto("PRODU"))).left(510);
        // The history is cut to 510 characters before its length is checked. The default "NADA
        // INFORMADO" has 14 characters, so an empty history is always reported as too short.
        if (historico.isEmpty())
            historico = QStringLiteral("NADA INFORMADO");
        if (historico.size() < 50)
            arq.erro(14, tipo, chaveEmpenho(nempg, unidade) + QStringLiteral(" - HISTORICO"),
                     QStringLiteral("HISTÓRIO MENOR QUE 50 CARACTERES"), corrigeEmpenho);

        // 9. Sub-element: checked against the court's list when it is there.
        const QString desdobro = linha.texto("DESDOBRO");
        // A sub-element is "0" plus DESDOBRO, so "5" gives "05", padded to "005" for the lookup.
        // An empty DESDOBRO gives "999".
        QString subElemento = desdobro.isEmpty() ? QStringLiteral("999") : QStringLiteral("0") + desdobro;
        // A pair not in the list is replaced by "999". It is reported only when "999" is not valid
        // for that element either, and the report shows the value that was read.
        if (subElementos && !subElementos->contem(elemento, FormataCodigo(subElemento, 3))) {
            const QString lido = subElemento;
            subElemento = QStringLiteral("999");
            if (!subElementos->contem(elemento, subElemento))
                arq.erro(14, tipo, chaveEmpenho(nempg, unidade) + QStringLiteral(" - SUBELEMENTO: ") + lido,
                         QStringLiteral("SUBELEMENTO INFORMADO NO EMPENHO - [") + classificacao
                             + QStringLiteral(" (") + lido + QStringLiteral(") ] NÃO É VÁLIDO"),
                         corrigeEmpenho);
        }

        // An invalid date writes a blank year field.
        const QDate datae = linha.data("DATAE");
        RegistroSagres r;
        // The calls build the fixed-width record in order, so moving or resizing any field shifts
        // all the fields after it.
        r.zeros()
            .branco(datae.isValid() ? QString::number(datae.year()) : QString(), 4)
            .zerosEsquerda(unidade, 10)
            .codigo(linha.texto("FUNCAO"), 2)
            .codigo(linha.texto("SUBFUNCAO"), 3)
            .codigo(linha.texto("PROGRAMA"), 4)
            .codigo(linha.texto("PROJATIV"), 6)
            .codigo(linha.texto("TIPO_ACAO"), 1)
            .zeros()
            .codigo(linha.texto("CATEGORIA"), 1)
            .codigo(linha.texto("GRUPO"), 1)
            .codigo(linha.texto("MODALIDADE"), 2)
            .codigo(elementoDotacao, 2)
            .branco(subElemento, 3)
            .codigo(modalidade, 2)
            .codigo(FormataNumeroEmpenho(nempg, ctx.TipoNEMPG), 7)
            .branco(TipoEmpenho(linha.texto("TPEM")), 1)
            .data(datae)
            .valor(linha.dinheiro("VADEM"), 16)
            .branco(historico, 510)
            .branco(documento, 14)
            .branco(licitacao, 9)
            .branco(vinculoTce, 2)
            .codigo(cpf, 11)
            .codigo(elemento, 2)
            .zeros();
        arq.escreve(r);
    });
}

// ---- 15. EmpenhoEstorno.txt and 16. EmpenhoReforco.txt ------------------------

// Annulments (negative rows) and reinforcements ('S' rows) of commitments,
// grouped per unit, number, date, original commitment and allocation. The
// original's number comes from a join: a row without one (or whose original
// is gone) writes zeros there.
struct EstornoReforco {
    // condicao becomes the first WHERE term. Rows are summed per unit, number, date, original
    // commitment (PKEMPA) and allocation, so several rows of one annulment on one day give one
    // record.
    static SelecaoSagres sql(const ContextoSagres& ctx, const QString& condicao)
    {
        return selecao(ctx, QStringLiteral(
            "SELECT B.CODLO AS UNIDADE, A.NEMPG, A.DATAE, A.PKEMPA, A.FICHA, SUM(A.VADEM) AS VADEM, "
            "H.PRODU, O.NEMPG AS NUMEST "
            "FROM DESPES A "
            "INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
            "INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
            "LEFT JOIN DESPES O ON O.PKEMP = A.PKEMPA "
            "%1"
            "WHERE %2 AND (B.EXTRA = 'N') %3 AND (A.DATAE >= :INI AND A.DATAE <= :FIM) "
            "GROUP BY B.CODLO, A.NEMPG, A.DATAE, A.PKEMPA, A.FICHA, H.PRODU, O.NEMPG "
            "ORDER BY 1, 2, 3, 4, 5")
                                .arg(primeiroHistorico(QStringLiteral("A")), condicao,
                                     ctx.filtroEmpresa(QStringLiteral("B"))));
    }
    static void escreve(ArquivoSagres& arq, const SelecaoSagres& s);
};

struct EmpenhoEstorno {
    // Any negative amount is an annulment, whatever its REFORCO mark.
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        return {EstornoReforco::sql(ctx, QStringLiteral("(A.VADEM < 0)"))};
    }
    static void gera(ArquivoSagres& arq) { EstornoReforco::escreve(arq, selecoes(arq.ctx()).front()); }
};

struct EmpenhoReforco {
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // Only positive rows marked 'S' are reinforcements. These are the same rows that file 14
        // leaves out.
        return {EstornoReforco::sql(ctx, QStringLiteral("(A.VADEM > 0) AND (A.REFORCO = 'S')"))};
    }
    static void gera(ArquivoSagres& arq) { EstornoReforco::escreve(arq, selecoes(arq.ctx()).front()); }
};

// Shared by files 15 and 16. A null NUMEST, from a missing original commitment, is passed to
// FormataNumeroEmpenho like any number.
void EstornoReforco::escreve(ArquivoSagres& arq, const SelecaoSagres& s)
{
    const ContextoSagres& ctx = arq.ctx();
    LeitorSagres linha = arq.seleciona(s);
    arq.porLinha(linha, [&] {
        const QString produ = linha.texto("PRODU");
        // Only a PRODU that is empty as read gets the default text; any other is cleaned, joined
        // into one line and cut to 510.
        const QString historico = produ.isEmpty() ? QStringLiteral("NAO INFORMADO")
                                                  : LimpaTexto(RemoveQuebraLinha(produ)).left(510);
        // Annulments are negative: the file takes the amount annulled.
        Dinheiro valor = linha.dinheiro("VADEM");
        // The sign is judged on the amount rounded to two places, but the unrounded amount is the
        // one negated. For example, -120.50 is written as 120.50.
        if (ArredondaValor(valor, 2).negativo())
            valor = -valor;
        RegistroSagres r;
        // The year field comes from AnoExercicio, not from the row's date as in file 14.
        r.zeros()
            .branco(ctx.AnoExercicio, 4)
            .zerosEsquerda(linha.texto("UNIDADE"), 10)
            .codigo(FormataNumeroEmpenho(linha.texto("NUMEST"), ctx.TipoNEMPG), 7)
            .codigo(FormataNumeroEmpenho(linha.texto("NEMPG"), ctx.TipoNEMPG), 7)
            .data(linha.data("DATAE"))
            .valor(valor, 16)
            .texto(historico, 150)
            .zeros();
        arq.escreve(r);
    });
}

// ---- 17. Liquidacao.txt ----------------------------------------------------------

struct Liquidacao {
    // Liquidations come from VIEWLIQ, linked to their commitment by PKEMP. Positive amounts are
    // summed per unit, number, sub-number, date, history and link.
    static QList<SelecaoSagres> selecoes(const ContextoSagres& ctx)
    {
        // The link is the allocation's; carried-over payables (3211) are not
        // liquidations of the year's budget.
        return {selecao(ctx, QStringLiteral(
            "SELECT B.CODLO AS UNIDADE, P.NEMPG, A.NUMSUB, A.DATAE, A.PRODU, V.VINCODIGO_TCE, "
            "SUM(A.VADEM) AS VADEM "
            "FROM VIEWLIQ A "
            "INNER JOIN DESPES P ON P.PKEMP = A.PKEMP "
            "INNER JOIN DESDIS B ON B.FICHA = P.FICHA "
            "INNER JOIN DESFOR C ON C.CODIF = P.CODIF "
            "INNER JOIN VINCODIGO V ON V.VINGRUPO = B.VINGRUPO AND V.VINCODIGO = B.VINCODIGO "
            "WHERE (A.DATAE >= :INI AND A.DATAE <= :FIM) AND (B.EXTRA = 'N') "
            "AND (B.BALCO IS NULL OR B.BALCO NOT LIKE '3211%') AND (A.VADEM > 0) %1 "
            "GROUP BY B.CODLO, P.NEMPG, A.NUMSUB, A.DATAE, A.PRODU, V.VINCODIGO_TCE "
            "ORDER BY 1, 2, 3, 4")
                                 .arg(ctx.filtroEmpresa(QStringLiteral("B"))))};
    }
    static void gera(ArquivoSagres& arq);
};

// Writes one record per grouped liquidation. A "9" and runs of 20, 5 and 2 zeros are sent as fixed
// values between the amount and the history.
void Liquidacao::gera(ArquivoSagres& arq)
{
    const ContextoSagres& ctx = arq.ctx();
    LeitorSagres linha = arq.seleciona(selecoes(ctx).front());
    // The 5- and 2-zero fields are prefixes of this 20-zero string.
    const QString zeros20 = QString(20, QLatin1Char('0'));
    arq.porLinha(linha, [&] {
        QString historico = LimpaTexto(RemoveQuebraLinha(linha.texto("PRODU"))).left(510);
        if (historico.isEmpty())
            historico = QStringLiteral("NADA INFORMADO");
        RegistroSagres r;
        r.zeros()
            .branco(ctx.AnoExercicio, 4)
            .zerosEsquerda(linha.texto("UNIDADE"), 10)
            .codigo(FormataNumeroEmpenho(linha.texto("NEMPG"), ctx.TipoNEMPG), 7)
            .codigo(linha.texto("NUMSUB"), 7)
            .data(linha.data("DATAE"))
            .valor(linha.dinheiro("VADEM"), 16)
            .fixo(QStringLiteral("9"), 1)
            .fixo(zeros20, 20)
            .fixo(zeros20.left(5), 5)
            .fixo(zeros20.left(2), 2)
            .branco(historico, 510)
            .branco(linha.texto("VINCODIGO_TCE"), 2)
            .zeros();
        arq.escreve(r);
    });
}

// File 14 is the only one registered with ListaElementos | ListaSubElementos, and it is the one
// whose checks read cdsElemXML and cdsSubElemXML.
const RegistraGeradorSagres arquivo14(
    {14, &Empenhos::gera, &Empenhos::selecoes, nullptr, ListaElementos | ListaSubElementos});
// Files 15 and 16 have separate entries but share EstornoReforco, differing only in the condition
// each passes.
const RegistraGeradorSagres arquivo15({15, &EmpenhoEstorno::gera, &EmpenhoEstorno::selecoes});
const RegistraGeradorSagres arquivo16({16, &EmpenhoReforco::gera, &EmpenhoReforco::selecoes});
const RegistraGeradorSagres arquivo17({17, &Liquidacao::gera, &Liquidacao::selecoes});

} // namespace

} // namespace vivez
