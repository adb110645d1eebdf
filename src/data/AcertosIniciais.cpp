/*
 * Makes the start-up fixes on the current year's database in a fixed order: blank orderer units
 * become null, then DESDIS and RECDIS each move court codes from BALCO_TCE only while no row has a
 * COD_TCE.
 */
#include "data/AcertosIniciais.h"

namespace vivez {

void AcertaDadosAoIniciar(Conexao& conexao)
{
    conexao.Executa(QStringLiteral("UPDATE TCEPI_ORDENADOR SET UNIDADE = NULL WHERE UNIDADE = ''"));
    for (const QString& tabela : {QStringLiteral("DESDIS"), QStringLiteral("RECDIS")}) {
        Consulta codigos(&conexao);
        codigos.setSQL(QStringLiteral("SELECT COUNT(*) AS TOT FROM %1 WHERE COALESCE(COD_TCE, '') <> ''").arg(tabela));
        codigos.Open();
        // The count is compared as text, so only a result of exactly "0" triggers the move; one
        // coded row leaves the table untouched on every later start.
        const bool nenhum = codigos.Fields(0).AsString() == QStringLiteral("0");
        codigos.Close();
        if (nenhum) {
            GuardaTransacao transacao(conexao.banco());
            conexao.Executa(QStringLiteral("UPDATE %1 SET COD_TCE = BALCO_TCE").arg(tabela));
            conexao.Executa(QStringLiteral("UPDATE %1 SET BALCO_TCE = NULL").arg(tabela));
            transacao.commit();
        }
    }
}

} // namespace vivez
