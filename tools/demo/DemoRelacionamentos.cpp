// Demo rows of the relationship and send-month forms: revenue deductions
// related to the court's codes (so that the month's files are clean), budget
// revenue codes written with full stops or missing (which the budget revenue
// tab repairs), a carried-over commitment booked on another entity than its
// former unit's, and the court's budget revenue list.
#include "DemoDados.h"

#include "platform/DataPacket.h"

#include <QString>
#include <QVariantList>
#include <stdexcept>

namespace {

struct LinhaReceita {
    const char* codigo;
    const char* descricao;
    const char* tipo;   // "S" synthetic, "A" analytic
};

// The court's budget revenue list of the demo: the codes the demo's revenue
// allocations are related to, their groups and the deductions (917...).
const LinhaReceita kReceitaOrc[] = {
    {"10000000", "RECEITAS CORRENTES", "S"},
    {"11000000", "RECEITA TRIBUTÁRIA", "S"},
    {"11120000", "IMPOSTOS SOBRE O PATRIMÔNIO E A RENDA", "S"},
    {"11120200", "IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA", "A"},
    {"11120800", "IMPOSTO SOBRE TRANSMISSÃO INTER VIVOS", "A"},
    {"11130000", "IMPOSTOS SOBRE A PRODUÇÃO E A CIRCULAÇÃO", "S"},
    {"11130500", "IMPOSTO SOBRE SERVIÇOS DE QUALQUER NATUREZA", "A"},
    {"12100000", "CONTRIBUIÇÕES SOCIAIS", "S"},
    {"12102901", "CONTRIBUIÇÃO PATRONAL - SERVIDOR ATIVO CIVIL", "A"},
    {"12102907", "CONTRIBUIÇÃO DO SERVIDOR ATIVO CIVIL", "A"},
    {"13210011", "REMUNERAÇÃO DOS RECURSOS DO RPPS", "A"},
    {"17000000", "TRANSFERÊNCIAS CORRENTES", "S"},
    {"17210102", "COTA-PARTE DO FUNDO DE PARTICIPAÇÃO DOS MUNICÍPIOS", "A"},
    {"17213500", "TRANSFERÊNCIA DO SALÁRIO-EDUCAÇÃO", "A"},
    {"17240100", "TRANSFERÊNCIAS DE RECURSOS DO FUNDEB", "A"},
    {"19229900", "OUTRAS RESTITUIÇÕES", "A"},
    {"19990000", "OUTRAS RECEITAS", "A"},
    {"91700000", "DEDUÇÕES DA RECEITA PARA FORMAÇÃO DO FUNDEB", "S"},
    {"91721010", "DEDUÇÃO DE RECEITA PARA FORMAÇÃO DO FUNDEB - FPM", "A"},
    {"91721360", "DEDUÇÃO DE RECEITA PARA FORMAÇÃO DO FUNDEB - ICMS DESONERAÇÃO", "A"},
    {"91722010", "DEDUÇÃO DE RECEITA PARA FORMAÇÃO DO FUNDEB - ICMS", "A"},
};

struct Deducao {
    const char* codre;      // RECTAB code of the deduction
    const char* nome;
    const char* origem;     // the revenue it deducts from
    const char* codTce;     // empty: not related yet
};

const Deducao kDeducoes[] = {
    {"9721.01.02.00", "DEDUÇÃO DE RECEITA PARA FORMAÇÃO DO FUNDEB - FPM", "1721.01.02", "91721010"},
    {"9721.36.00.00", "DEDUÇÃO DE RECEITA PARA FORMAÇÃO DO FUNDEB - ICMS DESONERAÇÃO", "1721.36.00", "91721360"},
    {"9722.01.00.00", "DEDUÇÃO DE RECEITA PARA FORMAÇÃO DO FUNDEB - ICMS", "1722.01.00", "91722010"},
};

void preenche(vivez::demo::BancoDemo& b)
{
    const QVariantList sem;
    // The deductions, on the city hall's first budget revenue allocation.
    const auto ficha = b.consulta(QStringLiteral("SELECT MIN(FICHA) FROM RECDIS WHERE EMPRESA = 1 AND EXTRA = 'N'"), sem);
    if (!ficha.isEmpty() && !ficha.first().value(0).isNull()) {
        for (const Deducao& d : kDeducoes) {
            b.executa(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, CODRE_ORIGEM, VALIDO) VALUES (?, ?, ?, 'S')"),
                      {QString::fromLatin1(d.codre), QString::fromUtf8(d.nome), QString::fromLatin1(d.origem)});
            const QString tce = QString::fromLatin1(d.codTce);
            b.executa(QStringLiteral("INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE) VALUES (?, ?, ?, ?)"),
                      {ficha.first().value(0), QStringLiteral("9510.") + QString::fromLatin1(d.origem),
                       QString::fromLatin1(d.codre), tce.isEmpty() ? QVariant() : QVariant(tce)});
        }
    }
    // Budget revenue codes as older versions of the accounting system wrote
    // them: with full stops, or missing.
    b.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = '1113.05.00' WHERE EXTRA = 'N' AND CODRE = '1113.05.00' "
                             "AND EMPRESA = 1"),
              sem);
    b.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = NULL WHERE EXTRA = 'N' AND CODRE = '1999.00.00' "
                             "AND EMPRESA = 2"),
              sem);
    // And one related to a code the court's list does not have.
    b.executa(QStringLiteral("UPDATE RECDIS SET COD_TCE = '17213599' WHERE EXTRA = 'N' AND CODRE = '1721.35.00' "
                             "AND EMPRESA = 1"),
              sem);
    // Two carried-over commitments of the health fund whose former unit is a
    // unit of the city hall: the units report finds them.
    b.executa(QStringLiteral("UPDATE DESPES P SET P.CODLO_ANT = (SELECT MIN(U.CODLO) FROM TABUNIDADE U "
                             "WHERE U.EMPRESA = 1 AND EXISTS (SELECT 1 FROM DESDIS D WHERE D.CODLO = U.CODLO)) "
                             "WHERE P.PKEMP IN (SELECT FIRST 2 P2.PKEMP FROM DESPES P2 INNER JOIN DESDIS D2 "
                             "ON D2.FICHA = P2.FICHA WHERE D2.EMPRESA = 3 AND P2.CODLO_ANT IS NOT NULL "
                             "ORDER BY P2.PKEMP)"),
              sem);
}

vivez::demo::ParteDemo parte(70, &preenche);

// The court's budget revenue list of the demo (CODIGO, DESCRICAO, TIPO).
void EscreveReceitaOrcamentaria(const QString& caminho)
{
    vivez::DataPacket p;
    for (const auto& [nome, tamanho] : {std::pair{"CODIGO", 20}, std::pair{"DESCRICAO", 256}, std::pair{"TIPO", 1}}) {
        vivez::FieldDef f;
        f.name = QLatin1String(nome);
        f.type = vivez::FieldType::String;
        f.size = tamanho;
        p.fields.append(f);
    }
    for (const LinhaReceita& r : kReceitaOrc)
        p.rows.append(QVariantList{QString::fromLatin1(r.codigo), QString::fromUtf8(r.descricao),
                                   QString::fromLatin1(r.tipo)});
    try {
        p.saveToFile(caminho, vivez::DataPacketFormat::XML);
    } catch (const std::exception&) {
        throw std::runtime_error(("Não foi possível gravar " + caminho).toStdString());
    }
}

vivez::demo::ListaTribunalDemo listaReceita("VIVEZ_RECEITAORC_2013.XML", &EscreveReceitaOrcamentaria);

} // namespace
