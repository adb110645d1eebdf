/*
 * Searches TCEPI_AGENTEPOLITICO for political agents by exact code or by name. The statement and
 * its parameters go to abre, which reopens Query1 with them. Results always come ordered by code.
 */
#include "registrations/PesqAgentePublico.h"

#include "registrations/FiltroPesquisa.h"

#include <QRadioButton>

namespace vivez {

TFrmPesqAgentePublico::TFrmPesqAgentePublico(Conexao& conexao, QWidget* parent)
    : TFrmPesquisaCadastro(conexao, QStringLiteral("Pesquisa de Agentes Políticos"), parent)
{
    setObjectName(QStringLiteral("FrmPesqAgentePublico"));
    // CODIGO gets its field before any open, so its column heading reads COD.
    Query1.AddField(QStringLiteral("CODIGO"), FieldType::Integer).SetDisplayLabel(QStringLiteral("COD"));
}

void TFrmPesqAgentePublico::Pesquisar()
{
    QString sql = QStringLiteral("SELECT   CODIGO,   CPF,   NOME,   CASE TIPO"
                                 "     WHEN '1' THEN 'PREFEITO'"
                                 "     WHEN '2' THEN 'VICE-PREFEITO'"
                                 "     WHEN '3' THEN 'VEREADOR'"
                                 "     WHEN '4' THEN 'VEREADOR-PRESIDENTE'"
                                 "     WHEN '5' THEN 'SECRETARIO MUNICIPAL'"
                                 "   END AS TIPO FROM TCEPI_AGENTEPOLITICO");
    QVariantMap parametros;
    const QString texto = textoPesquisa();
    // With no search text no WHERE is added, and every agent is listed.
    if (!texto.isEmpty()) {
        if (rbCodigo->isChecked()) {
            bool numero = false;
            // The text is already trimmed, so " 42 " searches code 42, while "42a" fails to
            // convert.
            const int codigo = texto.toInt(&numero);
            sql += QStringLiteral(" WHERE CODIGO = :CODIGO");
            parametros.insert(QStringLiteral("CODIGO"), numero ? QVariant(codigo) : QVariant()); // no number: nothing found
        } else {
            // Starting with: the first term is a prefix; containing: every term anywhere.
            const CondicaoSql c = FiltroLikeParametros(
                QStringLiteral("NOME"), rbContem->isChecked() ? u';' + texto : texto,
                TamanhoColuna(&m_conexao, QStringLiteral("TCEPI_AGENTEPOLITICO"), QStringLiteral("NOME")));
            // The condition text is appended right after " WHERE" as FiltroLikeParametros returns
            // it. Its parameters replace the empty map.
            sql += QStringLiteral(" WHERE") + c.texto;
            parametros = c.parametros;
        }
    }
    abre(sql + QStringLiteral(" ORDER BY CODIGO "), parametros);
}

} // namespace vivez
