/*
 * Builds the expense-orderer register as a TFrmCadastroPorUnidade set up for the TCEPI_ORDENADOR
 * table, with its own title, help topic and confirmation and success messages; the base does all
 * the list handling.
 */
#include "registrations/UAgPoliticoOrdenador.h"

namespace vivez {

TFrmAgPoliticoOrdenador::TFrmAgPoliticoOrdenador(const Sessao& sessao, QWidget* parent)
    : TFrmCadastroPorUnidade(
        sessao, CadastroTribunal::Ordenador,
        {QStringLiteral("TCEPI_ORDENADOR"), QStringLiteral("O"), QStringLiteral("Cadastro de Ordenador de Despesa"),
         QStringLiteral("::/IDH_Topic50.htm"), QStringLiteral("ordenador"),
         QStringLiteral("Cadastrar Ordenador para todas as Unidade Orçamentárias"),
         QStringLiteral("Deseja Realmente Excluir Toda a Lista de Ordenadores?"),
         QStringLiteral("Deseja Cadastrar o Mesmo Ordenador de Despesa para Todas a Unidades Orçamentárias?"),
         QStringLiteral("Ordenadores de Despesa Cadastrados Com Sucesso!"), false},
        parent)
{
    // The object name is set after the base constructor has run, so it replaces any name the base
    // gave the form.
    setObjectName(QStringLiteral("FrmAgPoliticoOrdenador"));
}

} // namespace vivez
