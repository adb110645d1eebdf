/*
 * Searches budget units valid in the client's year. The chosen option adds an AND clause, a code
 * prefix or a name filter, to the statement SqlUnidadesOrcamentarias builds. The start of the year
 * is always passed as a parameter.
 */
#include "registrations/PesqUnidadeOrc.h"

#include "data/Cliente.h"
#include "registrations/FiltroPesquisa.h"
#include "registrations/UnidadesOrcamentarias.h"

#include <QDate>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>

namespace vivez {

TFrmPesqUnidadeOrc::TFrmPesqUnidadeOrc(Conexao& conexao, QWidget* parent)
    : TFrmPesquisaCadastro(conexao, QStringLiteral("Pesquisa Unidade Orçamentária"), parent)
{
    setObjectName(QStringLiteral("FrmPesqUnidadeOrc"));
    // The power orders the units; it is not shown.
    Query1.AddField(QStringLiteral("PODER"), FieldType::String, 10).SetVisible(false);
    Query1.AddField(QStringLiteral("CODLO"), FieldType::String, 10).SetDisplayLabel(QStringLiteral("UNIDADE"));
    Query1.AddField(QStringLiteral("NOME"), FieldType::String, 80).SetDisplayLabel(QStringLiteral("DESCRIÇÃO DA UNIDADE"));
}

void TFrmPesqUnidadeOrc::showEvent(QShowEvent* e)
{
    TFrmPesquisaCadastro::showEvent(e);
    // Focus goes to the search text at every show, not only the first.
    MaskEdit1->setFocus();
}

namespace {
const QString Unidades = QStringLiteral("TABUNIDADE");
} // namespace

void TFrmPesqUnidadeOrc::Pesquisar()
{
    // The year comes from the connection's client and bounds which units are listed.
    const int ano = AnoDoCliente(m_conexao);

    QString condicao;
    QVariantMap parametros;
    const QString texto = textoPesquisa();
    if (!texto.isEmpty()) {
        if (rbCodigo->isChecked()) {
            // The units whose code starts with the text typed.
            condicao = QStringLiteral(" AND T.CODLO STARTING WITH :CODLO ");
            parametros.insert(QStringLiteral("CODLO"),
                              CortaPesquisa(texto, TamanhoColuna(&m_conexao, Unidades, QStringLiteral("CODLO"))));
        } else {
            const CondicaoSql c = FiltroLikeParametros(
                QStringLiteral("T.NOME"), rbContem->isChecked() ? u';' + texto : texto,
                TamanhoColuna(&m_conexao, Unidades, QStringLiteral("NOME")));
            condicao = QStringLiteral(" AND ") + c.texto + u' ';
            parametros = c.parametros;
        }
    }
    // This parameter is added after the search's own, so it is present even when no text was
    // typed.
    parametros.insert(ParametroInicioAno, QDate(ano, 1, 1));
    abre(SqlUnidadesOrcamentarias(false, condicao), parametros);
}

} // namespace vivez
