/*
 * Form to register political agent managers per budget unit, with all behaviour taken from
 * TFrmCadastroPorUnidade. It passes CadastroTribunal::Gestor and a set of texts: table
 * TCEPI_GESTOR, the letter "G", the caption, the help topic and the noun "gestor". It also passes
 * the all-units button caption, the clear-list and same-manager confirmations, the success message
 * and a final true.
 */
#include "registrations/UAgPoliticoGestorUnidade.h"

namespace vivez {

TFrmAgPoliticoGestorUnidade::TFrmAgPoliticoGestorUnidade(const Sessao& sessao, QWidget* parent)
    : TFrmCadastroPorUnidade(sessao, CadastroTribunal::Gestor,
                             {QStringLiteral("TCEPI_GESTOR"), QStringLiteral("G"),
                              QStringLiteral("Cadastro de Gestores por Unidade Orçamentária "),
                              QStringLiteral("::/IDH_Topic60.htm"), QStringLiteral("gestor"),
                              QStringLiteral("Cadastrar Gestor para todas as Unidade Orçamentárias"),
                              QStringLiteral("Deseja Realmente Excluir Toda a Lista de Gestores?"),
                              QStringLiteral("Deseja Cadastrar o Mesmo Gestor para Todas a Unidades Orçamentárias?"),
                              QStringLiteral("Gestores Cadastrados Com Sucesso!"), true},
                             parent)
{
    setObjectName(QStringLiteral("FrmAgPoliticoGestorUnidade"));
}

} // namespace vivez
