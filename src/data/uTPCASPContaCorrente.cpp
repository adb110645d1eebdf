// The current-account catalogue of the PCASP engine: which CONDIA_TCE columns
// make up the current-account detail of an entry under a state's chart, per
// detail type, as a column array ("A"), a select list ("S") or a grouping
// expression ("G"). Fixed data; no database access.
#include "data/uTPCASP.h"

#include "platform/Conversao.h"

#include <map>

namespace vivez {

namespace {

// One catalogue entry per detail type: the column set, an optional different select list, and, for
// states that carry one, a grouping expression of its own.
struct Entrada {
    const char* colunas;           // after UG, BALCO; blank-separated
    const char* selecao = nullptr; // after UG, BALCO, when the select list is not the set's own
    const char* grupo = nullptr;   // an expression of its own (PB, PE)
};

using Catalogo = std::map<int, Entrada>;

// The entry's ISF, falling back to the chart account's identifier when the entry has none. Every
// ISF column in the select and grouping forms becomes this expression.
const QString Isf = QStringLiteral("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");
// PE's coded form of the same value: F becomes '1', P becomes '2', and anything else, null
// included, becomes '99'.
const QString CasoIsf = QStringLiteral("CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' "
                                       "THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = "
                                       "'P' THEN '2' ELSE '99' END");
// Five-character unit code, left-padded with zeros, so 123 becomes 00123. A null CODAUDESP makes
// the concatenation null, and the COALESCE then gives XXXXX.
const QString Unidade = QStringLiteral("COALESCE(RIGHT('00000'||TABUNIDADE.CODAUDESP,5),'XXXXX')");

// Built once on the first call, like every catalogue here. Only types 0 to 4 exist, so any other
// type makes CamposContaCorrente return an empty QVariant.
const Catalogo& ro()
{
    static const Catalogo c = {
        {0, {"ISF"}},
        {1, {"FONGRUPO VINGRUPO VINCODIGO ISF"}},
        {2, {"BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML ISF"}},
        {3, {"FORN_TIPO FORN_IDENT ISF"}},
        {4, {"CODRE ISF"}},
    };
    return c;
}

// Types 0 to 24. Where a second string is given, the select list differs from the column array.
// For type 3, "A" lists FORN_TIPO but "S" selects only UG, BALCO and FORN_IDENT.
const Catalogo& mt()
{
    static const Catalogo c = {
        {0, {"ISF"}},
        {1, {"BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML CONTA_TIPO"}},
        {2, {"BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML CONTA_TIPO FONINDUSO FONGRUPO FONCODIGO FONRO"}},
        {3, {"FORN_TIPO FORN_IDENT", "FORN_IDENT"}},
        {4, {"FORN_TIPO FORN_IDENT FONINDUSO FONGRUPO FONCODIGO FONRO", "FORN_IDENT FONINDUSO FONGRUPO FONCODIGO FONRO"}},
        {5, {"FORN_TIPO FORN_IDENT MES EXERC_COMPET", "FORN_IDENT MES EXERC_COMPET"}},
        {6, {"FONINDUSO FONGRUPO FONCODIGO FONRO"}},
        {7, {"FONINDUSO FONGRUPO FONCODIGO FONRO GRUPO_DES MES EXERC_COMPET"}},
        {8, {"FONINDUSO FONGRUPO FONCODIGO FONRO"}},
        {9, {"FONINDUSO FONGRUPO FONCODIGO FONRO GRUPO_DES"}},
        {10, {"FONINDUSO FONGRUPO FONCODIGO FONRO GRUPO_DES MES EXERC_COMPET"}},
        {11, {"CODLO CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV CDCATEC"}},
        {12, {"NDOC ANO_DOC FORN_TIPO FORN_IDENT", "NDOC ANO_DOC FORN_IDENT FORN_TIPO"}},
        {13, {"CODRE"}},
        {14, {"CODRE FONINDUSO FONGRUPO FONCODIGO FONRO"}},
        {15, {"GRUPO_PAT CHAPA_PAT", "CODRE GRUPO_PAT CHAPA_PAT"}},
        {16, {"NUMCONTRATO ANO_CONTRATO CONTRATO_TIPO CONTRATO_ADIT CONTRATO_ADIT_ANO"}},
        {17, {"NUMCONV ANO_CONV CONVENIO_ADIT CONVENIO_ADIT_ANO"}},
        {18, {"DOC_FIN DOC_FIN_TIPO ORDPGSEQ"}},
        {19, {"CODLO NDOC ANO_DOC"}},
        {20, {"CODLO NDOC ANO_DOC EXERC_COMPET MES"}},
        {21, {"GRUPO_PAT CHAPA_PAT"}},
        {22, {"CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV EXERC_COMPET"}},
        {23, {"OBRA_NUMERO OBRA_ANO"}},
        {24, {"NDOC ANO_DOC CODLO CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV CDCATEC FORN_TIPO FORN_IDENT"}},
    };
    return c;
}

// Types 0 to 10. Each entry has a grouping expression of its own, which CamposContaCorrente
// returns unchanged for "G".
const Catalogo& pb()
{
    // The composed expressions are static byte arrays declared before the catalogue. They are
    // therefore built first, and the pointers the entries keep stay valid while the program runs.
    static const QByteArray g2 = (Unidade + QStringLiteral("||CONDIA_TCE.NDOC")).toUtf8();
    static const QByteArray g6 = (QStringLiteral("REPLACE(") + Unidade
                                  + QStringLiteral("||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||CONDIA_TCE.CDPROGRAMA"
                                                   "||CONDIA_TCE.CDPROJATIV||CONDIA_TCE.CDCATEC,'.','')"))
                                     .toUtf8();
    static const QByteArray g8 = (Unidade + QStringLiteral("||'0000000'||'0000000'||") + Isf).toUtf8();
    static const QByteArray g9 = (Unidade + QStringLiteral("||CONDIA_TCE.NDOC||CONDIA_TCE.ANO_DOC")).toUtf8();
    static const QByteArray g1 = Isf.toUtf8();
    static const QByteArray g5 = (QStringLiteral("CONDIA_TCE.CONTA||") + Isf).toUtf8();
    static const QByteArray g7 = (QStringLiteral("COALESCE(CONDIA_TCE.FORN_IDENT, '00000000000000')||") + Isf).toUtf8();
    // Type 0 has no extra columns. "A" gives only UG and BALCO, and "G" gives a constant text
    // rather than a key.
    static const Catalogo c = {
        {0, {"", nullptr, "'Sem conta corrente'"}},
        {1, {"ISF", nullptr, g1.constData()}},
        {2, {"CODLO NDOC ANO_DOC", "CODLO NDOC", g2.constData()}},
        {3, {"VINGRUPO VINCODIGO", nullptr, "CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO"}},
        {4, {"CODRE", nullptr, "REPLACE(CONDIA_TCE.CODRE,'.','')"}},
        {5, {"CONTA ISF", nullptr, g5.constData()}},
        {6, {"CODLO CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV CDCATEC", nullptr, g6.constData()}},
        {7, {"FORN_IDENT ISF", nullptr, g7.constData()}},
        {8, {"CODLO NDOC NUMLIQ ISF", nullptr, g8.constData()}},
        {9, {"CODLO NDOC ANO_DOC", nullptr, g9.constData()}},
        {10, {"CDPROGRAMA CDPROJATIV", nullptr, "CONDIA_TCE.CDPROGRAMA||CONDIA_TCE.CDPROJATIV"}},
    };
    return c;
}

// Shared by PI and RR. RR's catalogue is the same except that types 15 and 16 swap their entries.
const Catalogo& pi(bool rr)
{
    // Held apart so that both catalogues can place these two entries without repeating the
    // strings.
    static const Entrada quinze = {"CODLO UO DATA_XML ANO_DOC NDOC NUMLIQ", "CODLO UO DATA_XML NDOC ANO_DOC"};
    static const Entrada dezesseis = {
        "CODLO UO NDOC ANO_DOC DATA_XML BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML CONTA_TIPO ORDPGSEQ"};
    static const Catalogo base = {
        {0, {""}},
        {1, {"FONGRUPO ISF"}},
        {2, {"BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML CONTA_TIPO ISF"}},
        {3, {"FORN_TIPO FORN_IDENT ISF", "FORN_IDENT ISF"}},
        {4, {"CODRE FONGRUPO ISF"}},
        {5, {"CODRE FONGRUPO"}},
        {6, {"CODRE FONGRUPO"}},
        {7, {"CDCATEC CODLO UO CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO"}},
        {8, {"NUMEROATO CDCATEC CODLO UO CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO DECRETO_TIPOALT"}},
        {9, {"CODLO UO NDOC ANO_DOC", "CODLO UO NDOC"}},
        {10, {"CODLO UO DATA_XML ANO_DOC NDOC", "CODLO UO DATA_XML NDOC"}},
        {11, {"CODLO UO DATA_XML ANO_DOC NDOC NUMLIQ", "CODLO UO DATA_XML NDOC"}},
        {12, {"CODLO UO NDOC ANO_DOC ORDPGSEQ FONGRUPO VINGRUPO VINCODIGO DATA_XML BANCO AGENCIA DVAGENCIA CONTA_XML "
              "DVCONTA_XML CONTA_TIPO",
              "CODLO UO NDOC ORDPGSEQ FONGRUPO VINGRUPO VINCODIGO DATA_XML BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML "
              "CONTA_TIPO"}},
        {13, {"CODLO UO DATA_XML ANO_DOC NDOC", "CODLO UO DTREF NDOC ANO_DOC"}},
        {14, {"CODLO UO DATA_XML ANO_DOC NDOC", "CODLO UO DATA_XML NDOC ANO_DOC"}},
        {15, quinze},
        {16, dezesseis},
        {17, {"CODLO UO DATA_XML ANO_DOC NDOC FORN_TIPO FORN_IDENT", "CODLO UO DATA_XML NDOC FORN_IDENT"}},
        {18, {"ORGAORECEBEDOR"}},
        {19, {"ORGAOCONCESSOR"}},
        {20, {"ISF", "ISF NDOC ANO_DOC CODLO"}},
        {21, {"ISF"}},
    };
    // Copied from base on the first RR call and reused afterwards; base itself is left as it is.
    static const Catalogo roraima = [] {
        Catalogo c = base;
        c[15] = dezesseis;
        c[16] = quinze;
        return c;
    }();
    return rr ? roraima : base;
}

// Types 0 to 7. Each grouping expression concatenates the key parts into one string, and REPLACE
// strips the dots, so dotted codes group as their bare digits.
const Catalogo& pe()
{
    // Unlike the other expressions, type 0 puts UG and BALCO into the expression itself and names
    // the result ISF.
    static const QByteArray g0 = (QStringLiteral("CONDIA_TCE.UG||CONDIA_TCE.BALCO||") + CasoIsf + QStringLiteral("  AS ISF")).toUtf8();
    static const QByteArray g1 = CasoIsf.toUtf8();
    // Pads bank, agency, account and check digits to fixed widths with RIGHT before joining them
    // with the coded ISF. Bank 1, for example, becomes 001.
    static const QByteArray g6 =
        (QStringLiteral("REPLACE(( RIGHT(('000'||CONDIA_TCE.BANCO),3)    || RIGHT(('000000'||CONDIA_TCE.AGENCIA),5) || "
                        "RIGHT(('0'||CONDIA_TCE.DVAGENCIA),1) ||  RIGHT(('00000000000'||CONDIA_TCE.CONTA_XML),11) || "
                        "RIGHT(('0'||CONDIA_TCE.DVCONTA_XML),1) || ")
         + CasoIsf + QStringLiteral("),'.','')"))
            .toUtf8();
    static const Catalogo c = {
        {0, {"ISF", nullptr, g0.constData()}},
        {1, {"ISF", nullptr, g1.constData()}},
        {2, {"CDFUNCAO CDSUBFUNCAO CDCATEC VINGRUPO VINCODIGO", nullptr,
             "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)"
             "||VINCODIGO.VINCODIGO_TCE),'.','')"}},
        {3, {"CODRE VINGRUPO VINCODIGO", nullptr,
             "REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)|| VINCODIGO.VINCODIGO_TCE), '.', '')"}},
        {4, {"ANO_DOC CDFUNCAO CDSUBFUNCAO CDCATEC VINGRUPO VINCODIGO", nullptr,
             "REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC "
             "from 1 for 9)||VINCODIGO.VINCODIGO_TCE),'.','')"}},
        {5, {"ANO_DOC CDFUNCAO CDSUBFUNCAO CDCATEC VINGRUPO VINCODIGO", nullptr,
             "REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)"
             "||VINCODIGO.VINCODIGO_TCE||CONDIA_TCE.ANO_DOC),'.','')"}},
        {6, {"BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML ISF", nullptr, g6.constData()}},
        {7, {"VINGRUPO VINCODIGO", nullptr, "VINCODIGO.VINCODIGO_TCE"}},
    };
    return c;
}

// Types 0 to 35. Shared column runs are composed once into static byte arrays, declared before the
// catalogue so that its pointers refer to data already built.
const Catalogo& sp()
{
    // Budget columns, reused by types 7, 8, 9, 26 and 27.
    static const char* const orcamento =
        "CDCATEC CODLO UO UE CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO VINGRUPO VINCODIGO";
    // Document columns, used as they stand by types 10, 11, 15, 16, 17 and 29 and extended by 19,
    // 20 and 21.
    static const char* const documento = "CODLO UO UE DATA_XML ANO_DOC NDOC";
    static const QByteArray oito = QByteArray(orcamento) + " DATA_XML";
    static const QByteArray nove = QByteArray(orcamento)
        + " DATA_XML ANO_DOC NDOC TPEM_NDOC LICIT NUMLIC REGIMEDESPESA FORN_TIPO FORN_IDENT";
    static const QByteArray vinteSeis = QByteArray(orcamento) + " PROCESSO DATA_XML";
    static const QByteArray dezenove = QByteArray(documento) + " FORN_TIPO FORN_IDENT AD_PERIODO";
    static const QByteArray vinte = QByteArray(documento) + " FORN_TIPO FORN_IDENT";
    static const Catalogo c = {
        {0, {"ISF"}},
        {1, {"FONGRUPO VINGRUPO VINCODIGO"}},
        {2, {"BANCO AGENCIA DVAGENCIA CONTA_XML DVCONTA_XML"}},
        {3, {"FORN_TIPO FORN_IDENT"}},
        {4, {"CODRE"}},
        {5, {"CODRE FONGRUPO VINGRUPO VINCODIGO"}},
        {6, {"CODRE FONGRUPO VINGRUPO VINCODIGO MES"}},
        {7, {orcamento}},
        {8, {oito.constData()}},  // NUMEROATO TIPOATO follow from 2014
        {9, {nove.constData()}},
        {10, {documento}},
        {11, {documento}},
        {12, {"FONGRUPO VINGRUPO VINCODIGO GRUPO_DES MES"}},
        {13, {""}},
        {14, {"UO UE DATA_XML ANO_DOC NDOC"}},
        {15, {documento}},
        {16, {documento}},
        {17, {documento}},
        {18, {"CODRE FONGRUPO VINGRUPO DATA_XML"}},
        {19, {dezenove.constData()}},
        {20, {vinte.constData()}},
        {21, {vinte.constData()}},
        {22, {"ANO_CONV NUMCONV DATA_XML FORN_TIPO FORN_IDENT"}},
        {23, {"ANO_CONV NUMCONV DATA_XML FORN_TIPO FORN_IDENT"}},
        {24, {"ANO_CONV NUMCONV DATA_XML FORN_TIPO FORN_IDENT"}},
        {25, {"ANO_CONTRATO NUMCONTRATO FORN_TIPO FORN_IDENT"}},
        {26, {vinteSeis.constData()}},
        {27, {orcamento}},
        {28, {"CODLO UO UE NDOC ANO_DOC"}},
        {29, {documento}},
        {30, {"ORGAORECEBEDOR"}},
        {31, {"CDFUNCAO CDSUBFUNCAO CDPROGRAMA CDPROJATIV FONGRUPO VINGRUPO VINCODIGO"}},
        {32, {"ORGAOCONCESSOR"}},
        {33, {"FONGRUPO VINGRUPO VINCODIGO ORGAOCONCESSOR ORGAORECEBEDOR MES"}},
        {34, {"FONGRUPO VINGRUPO VINCODIGO ORGAOCONCESSOR ORGAORECEBEDOR MES ANO_DOC CODCONTRIBUICAO"}},
        {35, {"FONGRUPO VINGRUPO VINCODIGO ANO_CONTRATO NUMCONTRATO FORN_TIPO FORN_IDENT DATA_XML"}},
    };
    return c;
}

// Only types 0, 2 and 3. Type 0 selects VINGRUPO and VINCODIGO ahead of ISF, but its "A" array
// holds only ISF after UG and BALCO.
const Catalogo& pr()
{
    static const Catalogo c = {
        {0, {"ISF", "VINGRUPO VINCODIGO ISF"}},
        {2, {"BANCO AGENCIA CONTA DVAGENCIA CONTA_XML DVCONTA_XML FONGRUPO VINGRUPO VINCODIGO"}},
        {3, {"FORN_TIPO FORN_IDENT VINGRUPO VINCODIGO ISF"}},
    };
    return c;
}

// Every column array starts with UG and BALCO. SkipEmptyParts makes an empty list give just those
// two.
QStringList nomes(const char* lista)
{
    QStringList r = {QStringLiteral("UG"), QStringLiteral("BALCO")};
    r += QString::fromLatin1(lista).split(u' ', Qt::SkipEmptyParts);
    return r;
}

// One select-list item per column; `comAlias` false gives the grouping form.
QString item(const QString& coluna, bool fongrupoInteiro, bool comAlias)
{
    // ISF is never a plain column: it always becomes the fallback expression, named ISF only in
    // the select form.
    if (coluna == u"ISF")
        return comAlias ? Isf + QStringLiteral(" AS ISF") : Isf;
    // For PI and RR, FONGRUPO is selected as an integer, with 0 for null.
    if (coluna == u"FONGRUPO" && fongrupoInteiro) {
        const QString e = QStringLiteral("CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER)");
        return comAlias ? e + QStringLiteral(" AS \"FONGRUPO\"") : e;
    }
    // Every other name is qualified with CONDIA_TCE.
    return QStringLiteral("CONDIA_TCE.") + coluna;
}

QString lista(const QStringList& colunas, bool fongrupoInteiro, bool comAlias)
{
    // Example: UG, BALCO and ISF without aliases give CONDIA_TCE.UG, CONDIA_TCE.BALCO and then the
    // ISF expression, joined by comma and space.
    QStringList itens;
    for (const QString& c : colunas)
        itens << item(c, fongrupoInteiro, comAlias);
    return itens.join(QStringLiteral(", "));
}

} // namespace

// "A" returns the column array as a QStringList, "S" the select list as text, and "G" the grouping
// text. Any other mode, a type the state's catalogue lacks, or "G" where the state has no grouping
// returns an empty QVariant.
QVariant TPCASP::CamposContaCorrente(int tipo, const QString& modo)
{
    // The catalogue follows the chart state, so a client on the standard chart gets SP's
    // catalogue, whatever its own state.
    const QString& uf = F_UF_PLANO;
    const Catalogo* catalogo = nullptr;
    bool temGrupo = false;    // the entry has a grouping form
    bool grupoProprio = false; // ... given as its own expression (PB, PE)
    bool fongrupoInteiro = false;
    // RO, MT and SP have no grouping form, so "G" gives an empty QVariant for them.
    if (uf == u"RO") {
        catalogo = &ro();
    } else if (uf == u"MT") {
        catalogo = &mt();
    } else if (uf == u"PB") {
        catalogo = &pb();
        temGrupo = grupoProprio = true;
    } else if (uf == u"PI" || uf == u"RR") {
        catalogo = &pi(uf == u"RR");
        // PI and RR group from type 1 on. Type 0 has no grouping.
        temGrupo = tipo >= 1;
        fongrupoInteiro = true;
    } else if (uf == u"PE") {
        catalogo = &pe();
        temGrupo = grupoProprio = true;
    } else if (uf == u"SP") {
        catalogo = &sp();
    } else if (uf == u"PR") {
        catalogo = &pr();
        // PR groups only for types 0 and 3.
        temGrupo = tipo == 0 || tipo == 3;
    }

    QStringList colunas;
    QStringList selecao;
    QString grupo;
    if (!catalogo) {
        // Every other chart state, whatever the type.
        colunas = nomes("ISF");
        selecao = colunas;
        temGrupo = true;
        // Here the grouping is one concatenated key, UG||BALCO||ISF, not the comma-separated list
        // the catalogue states get.
        grupo = QStringLiteral("CONDIA_TCE.UG||CONDIA_TCE.BALCO||") + Isf;
    } else {
        const auto it = catalogo->find(tipo);
        // A type missing from a listed state's catalogue yields an empty QVariant in every mode.
        if (it == catalogo->end())
            return QVariant();
        const Entrada& e = it->second;
        colunas = nomes(e.colunas);
        // An entry without a select list of its own selects exactly its columns.
        selecao = e.selecao ? nomes(e.selecao) : colunas;
        // Compares against the address of the same static catalogue. The year is converted only
        // for SP type 8. From 2014, NUMEROATO and TIPOATO join both the array and the select list.
        if (catalogo == &sp() && tipo == 8 && paraInteiro(FExercicio) >= 2014) {
            colunas << QStringLiteral("NUMEROATO") << QStringLiteral("TIPOATO");
            selecao = colunas;
        }
        if (grupoProprio)
            grupo = QString::fromUtf8(e.grupo);
        else if (temGrupo)
            grupo = lista(selecao, fongrupoInteiro, false);
    }

    // Example: SP type 3 gives UG, BALCO, FORN_TIPO, FORN_IDENT for "A", and CONDIA_TCE.UG,
    // CONDIA_TCE.BALCO, CONDIA_TCE.FORN_TIPO, CONDIA_TCE.FORN_IDENT for "S".
    if (modo == u"A")
        return colunas;
    if (modo == u"S")
        return lista(selecao, fongrupoInteiro, true);
    if (modo == u"G" && temGrupo)
        return grupo;
    return QVariant();
}

} // namespace vivez
