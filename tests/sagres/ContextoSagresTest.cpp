/*
 * Checks the run context on its own, with no database: the month's period and its quoted date
 * strings, the file-name prefix built from the unit and the month, the bound entity filter with
 * its parameters, and the level and superior account the generator derives from a chart code. Each
 * test builds a fresh ContextoSagres, so no state carries from one case to the next.
 */
#include "sagres/ContextoSagres.h"
#include "common/ValoresLegiveis.h"
#include "sagres/GeradorSagres.h"

#include "platform/Mensagens.h"

#include <gtest/gtest.h>

using namespace vivez;

TEST(ContextoSagres, PeriodOfTheMonth)
{
    // January is the one month whose DtIni is the 2nd, while its quoted sIni still reads the 1st;
    // every other month starts on the 1st and ends on its last day (28 February, since 2013 is not
    // a leap year).
    const struct { int mes; QDate ini, fim; const char* sIni; const char* sFim; bool janeiro; } casos[] = {
        {1, QDate(2013, 1, 2), QDate(2013, 1, 31), "'01.01.2013'", "'31.01.2013'", true},
        {2, QDate(2013, 2, 1), QDate(2013, 2, 28), "'01.02.2013'", "'28.02.2013'", false},
        {12, QDate(2013, 12, 1), QDate(2013, 12, 31), "'01.12.2013'", "'31.12.2013'", false},
    };
    for (const auto& c : casos) {
        ContextoSagres ctx;
        ctx.definePeriodo(c.mes, "2013");
        EXPECT_EQ(c.ini, ctx.DtIni) << c.mes;
        EXPECT_EQ(c.fim, ctx.DtFim) << c.mes;
        EXPECT_EQ(c.sIni, ctx.sDtIni) << c.mes;
        EXPECT_EQ(c.sFim, ctx.sDtFim) << c.mes;
        EXPECT_EQ(c.janeiro, ctx.janeiro()) << c.mes;
    }
}

// The prefix is the unit's digits left-padded with zeros to six, then the two-digit month, then
// the year: "123" in February gives "000123" + "02" + "2013". A seven-digit unit is kept whole,
// surrounding blanks are dropped, and a blank unit turns into six zeros.
TEST(ContextoSagres, PrefixKeepsEveryDigitOfTheUnitZerosForNoUnitAndRefusesOtherCharacters)
{
    GravadorMensagens gravador;
    ContextoSagres ctx;
    ctx.definePeriodo(2, "2013");

    const struct { const char* unidade; const char* prefixo; } aceitas[] = {
        {"123", "000123022013"},
        {"1234567", "1234567022013"},
        {"", "000000022013"},    // no unit: zeros
        {"  ", "000000022013"},
        {" 45 ", "000045022013"},
    };
    for (const auto& c : aceitas) {
        // CaminhoTXT is the folder exactly as given, followed by the prefix, so the folder must
        // already end in its separator.
        ASSERT_TRUE(ctx.definePrefixo(c.unidade, "/saida/")) << c.unidade;
        EXPECT_EQ(c.prefixo, ctx.PREFIXO) << c.unidade;
        EXPECT_EQ(QStringLiteral("/saida/") + c.prefixo, ctx.CaminhoTXT) << c.unidade;
    }
    // None of the accepted units may raise a message box.
    EXPECT_TRUE(gravador.mostradas().isEmpty()) << gravador.textos().join('\n').toStdString();
    // Sets a known prefix so the refusals below can be shown to leave it untouched.
    ASSERT_TRUE(ctx.definePrefixo("1234567", "/saida/"));

    // Letters, path separators, an inner blank and a minus sign are each refused with one
    // "Atenção" message that names the refused unit.
    for (const char* ruim : {"12a", "../1", "1 2", "12/", "-1"}) {
        gravador.limpa();
        EXPECT_FALSE(ctx.definePrefixo(ruim, "/saida/")) << ruim;
        ASSERT_EQ(1, gravador.mostradas().size()) << ruim;
        EXPECT_EQ("Atenção", gravador.mostradas().at(0).titulo);
        EXPECT_EQ(QStringLiteral("A Unidade Gestora (%1) deve conter somente números!").arg(ruim),
                  gravador.mostradas().at(0).texto);
    }
    EXPECT_EQ("1234567022013", ctx.PREFIXO);   // a refused unit changes nothing
}

TEST(ContextoSagres, EntityFilterIsABoundConditionOnTheAliasOfTheQuery)
{
    ContextoSagres ctx;
    ctx.definePeriodo(3, QStringLiteral("2013"));
    ctx.defineEmpresas({1, 2}, true);
    // The filter always lists 0 plus one numbered placeholder per entity, prefixed by the alias it
    // is given; the "OR ... IS NULL" branch appears only when the second argument of
    // defineEmpresas is true.
    EXPECT_EQ(" AND (D.EMPRESA IN (0, :EMPRESA0, :EMPRESA1) OR D.EMPRESA IS NULL) ", ctx.filtroEmpresa("D"));
    // parametros() binds each EMPRESAn placeholder to its entity as a qlonglong, and INI and FIM
    // to the period's first and last days.
    const QVariantMap p = ctx.parametros();
    EXPECT_EQ(QVariant(qlonglong(1)), p.value("EMPRESA0"));
    EXPECT_EQ(QVariant(qlonglong(2)), p.value("EMPRESA1"));
    EXPECT_EQ(QVariant(QDate(2013, 3, 1)), p.value("INI"));
    EXPECT_EQ(QVariant(QDate(2013, 3, 31)), p.value("FIM"));

    // One entity alone: no rows without entity. January starts on the 1st.
    ctx.definePeriodo(1, QStringLiteral("2013"));
    ctx.defineEmpresas({7}, false);
    EXPECT_EQ(" AND (DESCON.EMPRESA IN (0, :EMPRESA0)) ", ctx.filtroEmpresa("DESCON"));
    // The bound INI for January is the 1st, unlike DtIni, which is the 2nd.
    EXPECT_EQ(QVariant(QDate(2013, 1, 1)), ctx.parametros().value("INI"));
}

TEST(ElencoContas, LevelAndSuperiorAccount)
{
    // The superior keeps the digits that make up the level above and pads them with zeros to 20
    // characters. Levels 1 to 5 take one digit each and level 6 takes digits 6 and 7, so
    // "821110102" (level 7) keeps seven digits, "8211101". A zero inside the code lowers the
    // level: "622109900" has a 0 in position 5, so it is level 5 and its superior keeps four
    // digits, "6221". A code of all zeros is level 0.
    const struct { const char* conta; int nivel; const char* superior; } casos[] = {
        {"111110100", 6, "11111000000000000000"},
        {"305000000", 2, "30000000000000000000"},   // d0d000000: level 3 corrected to 2
        {"100000000", 1, "00000000000000000000"},
        {"000000000", 0, "00000000000000000000"},
        {"821110102", 7, "82111010000000000000"},
        {"821100102", 6, "82110010000000000000"},   // level 7 with a 0 in position 5
        {"622139900", 6, "62213000000000000000"},
        {"622109900", 5, "62210000000000000000"},   // level 6 with a 0 in position 5
        {"622019900", 5, "62201000000000000000"},   // level 6 with a 0 in position 4
        {"621000000", 3, "62000000000000000000"},
        {"621100000", 4, "62100000000000000000"},
        {"621110000", 5, "62110000000000000000"},
        {"620100000", 3, "62000000000000000000"},   // level 4 with a 0 in position 3
    };
    for (const auto& c : casos) {
        EXPECT_EQ(c.nivel, GeradorSagres::NivelConta(c.conta)) << c.conta;
        EXPECT_EQ(c.superior, GeradorSagres::ContaSuperior(c.conta)) << c.conta;
    }
}
